/*
 * Lists the fields of the medical window, each tied to its place in the child record, with the
 * save button last. Text fields are stored padded and picture fields cut, and the shot dates are
 * added in a loop, one field for each date. Row order is item order in the form, so moving a row
 * also moves its turn in the tab order.
 */
#include "forms/tables.h"
#include "kit/keys.h"
#include "records/child_record.h"
#include "records/picture.h"

namespace forms {

namespace {

namespace child = records::child;

// The allergies row pads its status to 45, not 47, so it is written out in the table.
FormRow Text(std::string label, int row, int width, records::StringField field, int help,
             std::string_view status) {
  return {kit::TextItem(std::move(label), 23, row, width, help, Pad(status, 47)),
          Binding{StoreRule::Padded, field}};
}

// One vaccine's shot dates on one row, 11 columns apart from column 19; only the first
// carries the label and the status text.
void AddShots(FormTable& table, std::string label, int row, int count, int help,
              records::StringField (*date)(int)) {
  // Counts from 1 because date takes the shot's number: the third shot gets column 19 + 11 * 2 =
  // 41.
  for (int k = 1; k <= count; ++k) {
    const bool first = k == 1;
    table.push_back(
        {kit::PictureItem(first ? label : "", 19 + 11 * (k - 1), row, records::kDatePicture, help,
                          first ? Pad("Enter The First Shot Date Here", 46) : ""),
         Binding{StoreRule::Cut, date(k)}});
  }
}

}  // namespace

FormTable MedicalFormTable() {
  FormTable table = {
      Text(" Pediatricians     : ", 2, 25, child::pediatrician, 29,
           "Enter The Childs Pediatricians Name Here"),
      {kit::PictureItem(" Phone    : ", 23, 3, records::kPhonePicture, 30,
                        Pad("Enter The Childs Pediatricians Phone Number", 47)),
       Binding{StoreRule::Cut, child::pediatricianPhone}},
      Text(" Insurance Carrier : ", 4, 25, child::insuranceCarrier, 31,
           "Enter The Name Of The Insurance Carrier Here"),
      Text(" Number   : ", 5, 20, child::policyNumber, 32, "Enter The Policy Number Here"),
      {kit::TextItem(" Allergies         : ", 23, 6, 40, 33,
                     Pad("Enter Any Allergies That The Child May Have", 45)),
       Binding{StoreRule::Padded, child::allergies}},
  };
  // In each call the count and the date function must belong to the same vaccine, since the count
  // decides which dates are asked for.
  AddShots(table, " DTP           : ", 8, child::kDtpShots, 34, child::dtpDate);
  AddShots(table, " Polio         : ", 10, child::kPolioShots, 35, child::polioDate);
  AddShots(table, " MMR           : ", 12, child::kMmrShots, 36, child::mmrDate);
  AddShots(table, " HIB           : ", 14, child::kHibShots, 37, child::hibDate);
  AddShots(table, " Heppetitus    : ", 16, child::kHepatitisShots, 38, child::hepatitisDate);
  // Without a binding, loading and storing pass over the button.
  table.push_back(
      {kit::ButtonItem(" Save ", 64, 16, kMedicalSaveResult, kit::key::Alt('S')), std::nullopt});
  return table;
}

}  // namespace forms
