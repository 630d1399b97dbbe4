/*
 * Describes the child form as a table in which each row joins a screen item to the place in the
 * child's record that it shows. RunChildForm builds the form from the items, loads the fields from
 * the record through the bindings, and stores them back the same way on Save or F10. The small
 * builders keep the rows uniform: they pad the status texts and choose the storing rule where a
 * kind of field has just one. Buttons have no binding, since they hold no data.
 */
#include <cstdint>
#include <limits>

#include "forms/tables.h"
#include "kit/field_editing.h"
#include "kit/keys.h"
#include "platform/calendar_date.h"
#include "records/child_record.h"
#include "records/picture.h"

namespace forms {

namespace {

// Every status text of the child form is this long, so that it blanks the one before.
constexpr std::size_t kStatusWidth = 47;

using records::kDatePicture;
using records::kPhonePicture;
using records::kZipPicture;
namespace child = records::child;

FormRow Text(std::string label, int col, int row, int width, Binding binding, int help,
             std::string_view status) {
  // Padding happens here so that no row can forget it. The Room text fills all 47 characters, so a
  // longer text would need a larger kStatusWidth.
  return {kit::TextItem(std::move(label), col, row, width, help, Pad(status, kStatusWidth)),
          binding};
}

FormRow Picture(std::string label, int col, int row, std::string_view picture,
                records::StringField field, int help, std::string_view status) {
  // Phone, zip and date fields all store under the Cut rule, so a row passes only the field and
  // not a binding.
  return {kit::PictureItem(std::move(label), col, row, picture, help, Pad(status, kStatusWidth)),
          Binding{StoreRule::Cut, field}};
}

FormRow Button(std::string label, int col, int row, int result, char hotLetter, int help,
               std::string_view status) {
  // The hot letter becomes an Alt key: 'S' makes Alt+S press Save. The empty binding marks a row
  // without record data.
  return {kit::ButtonItem(std::move(label), col, row, result, kit::key::Alt(hotLetter), help,
                          Pad(status, kStatusWidth)),
          std::nullopt};
}

// A date field takes a real date or nothing: a date typed in part, or one such as 02/30,
// keeps the focus until it is mended or cleared.
FormRow Date(std::string label, int col, int row, records::StringField field, int help,
             std::string_view status) {
  // A date is a picture field with a check added, so its storing and status text follow Picture.
  FormRow date = Picture(std::move(label), col, row, kDatePicture, field, help, status);
  date.item.accepts = [](std::string_view digits) {
    return kit::field::TrimBlanks(digits).empty() || platform::DigitsDate(digits).has_value();
  };
  // The refusal is shown in the place of the status texts and is padded like them: its 44
  // characters get three blanks.
  date.item.refusal = Pad("Not A Real Date: Type MM/DD/YYYY Or Clear It", kStatusWidth);
  return date;
}

Binding Padded(records::StringField f) {
  // Used for names, addresses and other plain texts; the row decides between this rule and Cut,
  // because Text takes the binding ready made.
  return {StoreRule::Padded, f};
}
Binding Cut(records::StringField f) {
  // The rate unit is stored under this rule, and billing later compares it as a whole with HOURLY
  // and WEEKLY.
  return {StoreRule::Cut, f};
}

FormRow Age() {
  // Starts as a text item and is made an integer one below; four columns are just enough for -128.
  // RunChildForm refills the field from the birthdate on Tab and before each run of the form, so
  // an age typed by hand lasts only until then.
  kit::ItemSpec item = kit::TextItem(" ~A~ge       : ", 56, 5, 4, 3,
                                     Pad("Childs Age Will Automatically Be Entered", kStatusWidth));
  item.kind = kit::ItemKind::Integer;
  // What the record's signed byte can hold.
  item.minimum = std::numeric_limits<std::int8_t>::min();
  // The limits matter because only the low byte is kept: 200 would come back from a signed byte as
  // -56.
  item.maximum = std::numeric_limits<std::int8_t>::max();
  return {item, Binding{StoreRule::LowByte, {child::age, 0}}};
}

FormRow Amount() {
  // Five integer digits allow a rate up to 99999.99. The rate is no string, so its bare offset is
  // wrapped in a StringField with 0 as the second value, as for the age.
  kit::ItemSpec item =
      kit::AmountItem(" Amount            : ", 23, 18, 5, 25,
                      Pad("Enter The Amount Paid Either Weekly or Hourly", kStatusWidth));
  // The first key clears the loaded rate, so that new digits are not mixed with old ones.
  item.eraseOnFirstKey = true;
  return {item, Binding{StoreRule::RateFromReal48, {child::rateAmount, 0}}};
}

}  // namespace

// Room and End Date carry no help: the only texts near them were written for the billing
// screen and would mislead here.
FormTable ChildFormTable() {
  // RunChildForm finds Birthdate and Age by their record offsets through RowOf, so both rows must
  // keep their bindings wherever they stand. Per accepts any text up to 15 characters;
  // RateUnitNote is what tells the user that a unit other than HOURLY or WEEKLY is not billed. Of
  // the two buttons, Save ends the form after storing it, while Medical opens its own window and
  // then returns here with the typed values kept.
  return {
      Text(" Childs ~N~ame : ", 17, 3, 25, Padded(child::childName), 1, "Enter Child Name Here"),
      Text(" Room      : ", 56, 3, 10, Padded(child::room), 0,
           "Enter The Room Number That The Child Is In Here"),
      Date(" Sta~r~t Date  : ", 17, 4, child::startDate, 5, "Enter The Start Date Here MM/DD/YYYY"),
      Date(" ~E~nd Date  : ", 56, 4, child::endDate, 0, "Enter The Ending Date Here MM/DD/YYYY"),
      Date(" ~B~irthdate   : ", 17, 5, child::birthDate, 2, "Enter Childs Birthdate Here"),
      Age(),
      Text(" Boy/Girl : ", 73, 5, 4, Padded(child::sex), 4, "Enter Either BOY/GIRL Here"),
      Text(" A~d~dress     : ", 17, 6, 25, Padded(child::address), 6,
           "Entdr The Childs Address Here"),
      Picture(" Phone : ", 52, 6, kPhonePicture, child::homePhone, 7,
              "Enter The Childs Home Phone Number Here"),
      Text(" City        : ", 17, 7, 15, Padded(child::city), 8, "Enter The City Here"),
      Text(" State       : ", 49, 7, 2, Cut(child::state), 9, "Enter The State Here"),
      Picture(" Zip         : ", 68, 7, kZipPicture, child::zip, 10, "Enter The Zip Code Here"),
      Text(" ~F~ather      : ", 17, 9, 25, Padded(child::fatherName), 11,
           "Enter The Childs Fathers Name Here"),
      Picture(" Work        : ", 17, 10, kPhonePicture, child::fatherWorkPhone, 12,
              "Enter The Fathers Work Phone Number Here"),
      Picture(" Home        : ", 17, 11, kPhonePicture, child::fatherHomePhone, 13,
              "Enter The Fathers Home Phone Number Here"),
      Text(" ~M~other    : ", 56, 9, 25, Padded(child::motherName), 14,
           "Enter The Childs Mothers Name Here"),
      Picture(" Work      : ", 56, 10, kPhonePicture, child::motherWorkPhone, 15,
              "Enter The Mothers Work Phone Number Here"),
      Picture(" Home      : ", 56, 11, kPhonePicture, child::motherHomePhone, 16,
              "Enter The Mothers Home Phone Number Here"),
      Text(" Alternate ~P~ick Up : ", 23, 13, 25, Padded(child::pickUp1Name), 17,
           "Enter The Name of An Authorized Pick Up"),
      Text(" Relation : ", 62, 13, 15, Padded(child::pickUp1Relation), 18,
           "Enter The Relationship TO The Above"),
      Text(" Alternate ~P~ick Up : ", 23, 14, 25, Padded(child::pickUp2Name), 19,
           "Enter The Name of An Authorized Pick Up"),
      Text(" Relation : ", 62, 14, 15, Padded(child::pickUp2Relation), 20,
           "Enter The Relationship TO The Above"),
      Text(" ~E~mergency Name    : ", 23, 15, 25, Padded(child::emergency1Name), 21,
           "Enter The Name To Contact In Case Of Emergency"),
      Picture(" Phone    : ", 62, 15, kPhonePicture, child::emergency1Phone, 22,
              "Enter The Phone Number For This Person"),
      Text(" ~E~mergency Name    : ", 23, 16, 25, Padded(child::emergency2Name), 23,
           "Enter The Name To Contact In Case Of Emergency"),
      Picture(" Phone    : ", 62, 16, kPhonePicture, child::emergency2Phone, 24,
              "Enter The Phone Number For This Person"),
      Amount(),
      Text("   Per    : ", 62, 18, 15, Cut(child::ratePer), 26,
           "Enter When They Pay HOURLY/WEEKLY"),
      Text("              No~t~es: ", 23, 20, 40, Cut(child::notes), 27,
           "Enter Any Additional Notes About The Child"),
      Button(" ~S~ave ", 23, 22, kSaveResult, 'S', 400, "Save The Information And Continue"),
      Button(" ~M~edical ", 35, 22, kMedicalResult, 'M', 500,
             "Enter The Childs Medical Information"),
  };
}

}  // namespace forms
