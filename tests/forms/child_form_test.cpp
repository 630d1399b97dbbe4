/*
 * Drives the child form as a user would: keys and clicks are queued first, then
 * forms::RunChildForm takes them in order and works on state.currentChild. The record has to be in
 * place before the run, because the form fills its fields from it. Tests that close the form check
 * its result and the stored bytes; tests that need the screen of an open form let the queue run
 * dry inside runOut, which then returns true. Runs within one test share the same state, so a
 * record is put back wherever the next run must not start from the last one's values. The age rule
 * is also tested alone, without a form.
 */
#include <gtest/gtest.h>

#include "forms/forms.h"
#include "kit/field_editing.h"
#include "records/age_rule.h"
#include "records/byte_record.h"
#include "records/child_record.h"
#include "records/real48.h"
#include "services/colours.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

namespace child = records::child;

// Screen positions of some child form fields.
constexpr int kNameCol = 17, kNameRow = 3;
constexpr int kBirthCol = 17, kBirthRow = 5;

// Starts from a new child. In this fixture the form turns typed letters to upper case and moves on
// by itself when a field is full.
class ChildFormTest : public FormsTest {
 protected:
  ChildFormTest() { state.currentChild = records::ChildRecord::NewChild(); }

  const records::ChildRecord::Bytes& stored() const { return state.currentChild.bytes(); }
  std::string storedString(records::StringField f) const { return StoredBytes(stored(), f); }
};

// The same start on a monochrome screen, where the form keeps letters as typed and a full field
// holds the focus until a key such as Tab leaves it.
class MonochromeChildFormTest : public MonochromeFormsTest {
 protected:
  MonochromeChildFormTest() { state.currentChild = records::ChildRecord::NewChild(); }
};

// The values are chosen to show what the form changes: mixed and lower case text, and an age of 12
// that disagrees with the birth date. With the fixture's clock that date gives 5, so a stored 12
// or 5 tells whether the age was worked out again.
records::ChildRecord EditedChild() {
  records::ChildRecord r = records::ChildRecord::NewChild();
  r.setPadded(child::childName, "Amy Smith");
  r.setCut(child::birthDate, "05141990");
  r.setCut(child::homePhone, "15551234567");
  r.setCut(child::state, "MI");
  r.setRateAmount(85);
  r.setCut(child::ratePer, "hourly");
  r.setAge(12);
  return r;
}

TEST_F(ChildFormTest, NewChildFormScreen) {
  // With no keys queued the run stops at once with the form open, so the golden file holds the
  // first screen.
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  testing_support::ExpectGolden("forms/child_form_new.txt", shownGolden());
}

TEST_F(MonochromeChildFormTest, NewChildFormScreenOnMonochrome) {
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  testing_support::ExpectGolden("forms/child_form_new_mono.txt", shownGolden());
}

// An edited child shows its values in upper case and the age worked out before the run.
TEST_F(ChildFormTest, EditedChildFormScreen) {
  state.currentChild = EditedChild();
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  testing_support::ExpectGolden("forms/child_form_edit.txt", shownGolden());
}

TEST_F(ChildFormTest, SaveStoresEachFieldByItsRule) {
  click(kNameCol, kNameRow);
  type("amy smith");
  click(49, 7);  // State: full after two letters, moves on
  type("mi");
  click(kBirthCol, kBirthRow);
  type("05141990");  // full: moves on to Age
  press(key::Tab);   // recomputes the age
  click(56, 4);      // End Date
  type("06301997");
  click(52, 6);  // Phone, 10 of 11 digits
  type("5551234567");
  click(23, 18);  // Amount
  type("85.5");
  click(62, 18);  // Per
  type("hourly");
  // The 45 letters are the alphabet and then a to s. The first 40 end at the second n, and the
  // remaining "opqrs" reach the Save button, which must not take the s as its shortcut.
  click(23, 20);  // Notes: 40 characters fill it, the rest go on to Save and are dropped
  type("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs");
  press(key::Alt('S'));
  // The result names the way out: 9 for Save, against 3 for F10 and 4 for Esc.
  EXPECT_EQ(forms::RunChildForm(state), 9);
  EXPECT_EQ(storedString(child::childName), Stored(25, "AMY SMITH", 25));
  EXPECT_EQ(storedString(child::room), Stored(10, "", 10));
  EXPECT_EQ(storedString(child::state), Stored(2, "MI", 2));
  EXPECT_EQ(storedString(child::birthDate), Stored(10, "05141990", 10));
  EXPECT_EQ(storedString(child::startDate), Stored(10, "", 10));
  EXPECT_EQ(storedString(child::endDate), Stored(10, "06301997", 10));
  EXPECT_EQ(storedString(child::homePhone), Stored(16, "5551234567", 16));
  EXPECT_EQ(storedString(child::zip), Stored(5, "", 5));
  EXPECT_EQ(storedString(child::ratePer), Stored(6, "HOURLY", 6));
  EXPECT_EQ(storedString(child::notes), Stored(40, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN", 40));
  EXPECT_EQ(state.currentChild.age(), 5);
  // 85.5 is exact in binary, so this would hold without any rounding; the next test uses 12.1 to
  // show the rounding itself.
  EXPECT_EQ(state.currentChild.rateAmount(), records::RoundToReal48(85.5L));
  EXPECT_EQ(state.currentChild.paymentCount(), 0);
  EXPECT_EQ(stored()[child::balanceOwed], 0x20);  // fields not on the form keep their bytes
}

TEST_F(ChildFormTest, RateIsStoredAsItsSixByteValue) {
  click(23, 18);
  type("12.1");
  press(key::Alt('S'));
  forms::RunChildForm(state);
  const records::Real48Bytes real48 = records::EncodeReal48(12.1L);
  // 12.1 has no exact binary form, so its six-byte value differs from the long double typed here.
  // Comparing the extended encodings checks every bit, and a rate kept at full precision would
  // fail.
  EXPECT_EQ(records::EncodeExtended80(state.currentChild.rateAmount()),
            records::EncodeExtended80(records::DecodeReal48(real48)));
}

TEST_F(ChildFormTest, AmountShowsTwoDecimalsAndTheFirstKeyErasesIt) {
  state.currentChild = EditedChild();
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  EXPECT_EQ(shownAt(23, 18, 8), "   85.00");

  // A fresh record and a second run, since the first one stopped with the form still open. The 9
  // must replace the whole amount, not be put in front of 85.00.
  state.currentChild = EditedChild();
  click(23, 18);
  type("9");
  press(key::Alt('S'));
  forms::RunChildForm(state);
  EXPECT_EQ(state.currentChild.rateAmount(), 9);
}

TEST_F(ChildFormTest, EscCopiesNothing) {
  state.currentChild = EditedChild();
  const records::ChildRecord before = state.currentChild;
  type("zoe");
  // Tab takes the focus off the name first, so the test covers a finished field and not just one
  // still being typed in.
  press(key::Tab);
  press(key::Esc);
  EXPECT_EQ(forms::RunChildForm(state), 4);
  // The whole record is compared, so the age must still be 12 too, although leaving the same child
  // with F10 stores 5.
  EXPECT_EQ(state.currentChild, before);
}

// F10 ends the form like Save: the caller stores the record on every result but Esc, so
// the record must hold what was typed, never the blank or the stale one.
TEST_F(ChildFormTest, F10SavesWhatWasTyped) {
  type("zoe");
  press(key::F10);
  EXPECT_EQ(forms::RunChildForm(state), 3);
  EXPECT_EQ(storedString(child::childName), Stored(25, "ZOE", 25));

  state.currentChild = EditedChild();
  click(kNameCol, kNameRow);
  // Typing overwrites in place: three letters replace "Amy" and the rest of the name stays, giving
  // "BOB SMITH".
  type("Bob");
  press(key::F10);
  forms::RunChildForm(state);
  EXPECT_EQ(storedString(child::childName), Stored(25, "BOB SMITH", 25));
  // Nobody touched the age, yet the 12 in the record becomes the 5 that the birth date gives.
  EXPECT_EQ(state.currentChild.age(), 5);
}

TEST_F(ChildFormTest, ClosingBlanksTheWorkArea) {
  press(key::Esc);
  forms::RunChildForm(state);
  for (int row = 2; row <= 23; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(ui.screen().at(col, row),
                (kit::Cell{' ', services::Attr(ui, services::Role::WorkArea)}))
          << col << "," << row;
  // These are the 47 columns of the status line where the form writes its messages, such as the
  // refusal of a date; none may outlive the form.
  for (int col = 13; col < 13 + 47; ++col) EXPECT_EQ(ui.screen().at(col, 25).ch, ' ') << col;
}

TEST_F(ChildFormTest, TypedTextIsUpperCaseAndAFullFieldMovesOn) {
  type("abcdefghijklmnopqrstuvwxyz");  // 25 fill the name, the 26th goes to Room
  press(key::Alt('S'));
  forms::RunChildForm(state);
  EXPECT_EQ(storedString(child::childName), Stored(25, "ABCDEFGHIJKLMNOPQRSTUVWXY", 25));
  EXPECT_EQ(storedString(child::room), Stored(10, "Z", 10));
}

TEST_F(MonochromeChildFormTest, TypedTextStaysAsTypedAndAFullFieldStays) {
  type("abcdefghijklmnopqrstuvwxyz");
  // The 26th letter was refused and the focus is still on the name, so a Tab is needed to reach
  // Room. Had the z moved on, Room would hold it before "hourly".
  press(key::Tab);
  type("hourly");  // Room
  press(key::Alt('S'));
  forms::RunChildForm(state);
  EXPECT_EQ(StoredBytes(state.currentChild.bytes(), child::childName),
            Stored(25, "abcdefghijklmnopqrstuvwxy", 25));
  EXPECT_EQ(StoredBytes(state.currentChild.bytes(), child::room), Stored(10, "hourly", 10));
}

// The Notes field is as wide as the record's 40 characters and takes no more.
TEST_F(MonochromeChildFormTest, NotesTakeTheFortyCharactersTheRecordKeeps) {
  click(23, 20);
  type("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs");  // 45
  press(key::Alt('S'));
  // Queued keys ring nothing until the form handles them, so the count can be taken after typing
  // and before the run. 45 letters less the 40 that fit leave 5 bells.
  const int bellsBefore = backend.bells();
  forms::RunChildForm(state);
  EXPECT_EQ(backend.bells() - bellsBefore, 5);
  // One column more than the field is read: a backdrop cell right after the 40th letter proves
  // that the field is no wider.
  EXPECT_EQ(shownAt(23, 20, 41), "abcdefghijklmnopqrstuvwxyzabcdefghijklmn\xDB");  // the backdrop
  EXPECT_EQ(StoredBytes(state.currentChild.bytes(), child::notes),
            Stored(40, "abcdefghijklmnopqrstuvwxyzabcdefghijklmn", 40));
}

// A date is a real date or nothing. One that is not, typed whole or in part, keeps the
// focus, sounds the bell and says so on the status line, even on Save; clearing the field
// lets the user go on.
TEST_F(ChildFormTest, ADateThatIsNotRealIsRefusedUntilItIsMendedOrCleared) {
  const std::string refusal = "Not A Real Date: Type MM/DD/YYYY Or Clear It";
  struct Date {
    records::StringField field;
    int col, row;
  };
  const Date start{child::startDate, 17, 4}, end{child::endDate, 56, 4},
      birth{child::birthDate, kBirthCol, kBirthRow};
  // Dates are typed as MMDDYYYY. The refused ones have a day past the month's end, month 13 or 00,
  // or only four digits; 29 February passes in 1996, a leap year, and fails in 1997. An empty date
  // counts as acceptable.
  const struct {
    Date date;
    const char* typed;
    bool real;
  } cases[] = {
      {start, "02301996", false}, {birth, "13451996", false}, {end, "02291997", false},
      {birth, "00151996", false}, {start, "0230", false},     {end, "1231", false},
      {end, "02291996", true},    {birth, "12311999", true},  {start, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    state.currentChild = records::ChildRecord::NewChild();
    const int bellsBefore = backend.bells();
    click(c.date.col, c.date.row);
    type(c.typed);
    press(key::Tab);
    press(key::Alt('S'));
    // True means that the keys ran out with the form open, so Save was refused; a date that passes
    // lets Save close the form.
    const bool stillOpen = runOut([&] { forms::RunChildForm(state); });
    const std::string storedDate(
        kit::field::TrimBlanks(records::ReadString(stored(), c.date.field)));
    if (c.real) {
      EXPECT_FALSE(stillOpen);
      EXPECT_EQ(storedDate, c.typed);
      EXPECT_EQ(backend.bells(), bellsBefore);
      continue;
    }
    EXPECT_TRUE(stillOpen);
    // The count is the same for a whole date and a partial one, so the eighth digit of a bad date
    // rings no bell of its own.
    EXPECT_EQ(backend.bells() - bellsBefore, 2);  // Tab, then Save
    // The message has 44 characters, so three blanks complete the 47 columns and show that no
    // older text is left behind it.
    EXPECT_EQ(shownAt(13, 25, 47), refusal + std::string(47 - refusal.size(), ' '));
    EXPECT_EQ(backend.shown().cursorRow(), c.date.row);
    EXPECT_EQ(storedDate, "");

    // The second run starts with the date empty again, since the refused Save stored nothing, and
    // so the bad date is typed once more before it is cleared.
    click(c.date.col, c.date.row);
    type(c.typed);
    press(key::Tab);
    press(key::Home);
    // One Delete and one Right for each of the eight digits, starting from Home. The Tab and Save
    // that were refused before must now go through.
    for (int k = 0; k < 8; ++k) {
      press(key::Delete);
      press(key::Right);
    }
    press(key::Tab);
    press(key::Alt('S'));
    EXPECT_EQ(forms::RunChildForm(state), 9);
    EXPECT_EQ(kit::field::TrimBlanks(records::ReadString(stored(), c.date.field)), "");
  }
}

// A whole child as a worker types it, field by field in tab order; `full` when the value
// fills its field.
struct TypedField {
  // Age and rate are not strings in the record, so their entries carry just the offset, with
  // length 0, and are checked apart from the rest.
  records::StringField field;
  const char* typed;
  // Used when Tabs are left out after full fields. If a value marked full did not fill its field,
  // the next value would be typed on into the same field.
  bool full;
};

// The order must be the form's tab order, because no entry is clicked. The texts are in upper case
// so that they equal what is stored, and the age 5 equals what the birth date gives, so working it
// out again does not change it.
const TypedField kWholeChild[] = {
    {child::childName, "AMY SMITH", false},
    {child::room, "12", false},
    {child::startDate, "09011995", true},
    {child::endDate, "06301997", true},
    {child::birthDate, "05141990", true},
    {{child::age, 0}, "5", false},
    {child::sex, "GIRL", true},
    {child::address, "12 ELM STREET", false},
    {child::homePhone, "15551234567", true},
    {child::city, "LANSING", false},
    {child::state, "MI", true},
    {child::zip, "48901", true},
    {child::fatherName, "JOHN SMITH", false},
    {child::fatherWorkPhone, "15552223333", true},
    {child::fatherHomePhone, "15554445555", true},
    {child::motherName, "JANE SMITH", false},
    {child::motherWorkPhone, "15556667777", true},
    {child::motherHomePhone, "15558889999", true},
    {child::pickUp1Name, "ANN LEE", false},
    {child::pickUp1Relation, "AUNT", false},
    {child::pickUp2Name, "BOB LEE", false},
    {child::pickUp2Relation, "UNCLE", false},
    {child::emergency1Name, "CAROL KING", false},
    {child::emergency1Phone, "15551112222", true},
    {child::emergency2Name, "DAN KING", false},
    {child::emergency2Phone, "15553334444", true},
    {{child::rateAmount, 0}, "85.50", false},
    {child::ratePer, "WEEKLY", false},
    {child::notes, "LIKES BLOCKS", false},
};

// With a Tab after every field, and with Tabs only after the fields that are not full,
// every value lands in its own field.
TEST_F(ChildFormTest, AWholeChildTypedWithOrWithoutTabsStoresEachValueInItsField) {
  for (const bool tabAfterFull : {true, false}) {
    SCOPED_TRACE(tabAfterFull ? "Tab after every field" : "no Tab after a full field");
    state.currentChild = records::ChildRecord::NewChild();
    for (const TypedField& f : kWholeChild) {
      type(f.typed);
      // In the first pass a full field has already moved on when its Tab arrives. The values still
      // land in their own fields, so that Tab must not skip another one.
      if (tabAfterFull || !f.full) press(key::Tab);
    }
    press(key::Alt('S'));
    forms::RunChildForm(state);
    // No key may be left over: an early end of the form would leave some, and they would be fed
    // into the second pass. ASSERT stops the test before that.
    ASSERT_EQ(backend.pending(), 0u);
    for (const TypedField& f : kWholeChild) {
      if (f.field.offset == child::age || f.field.offset == child::rateAmount) continue;
      EXPECT_EQ(kit::field::TrimBlanks(records::ReadString(stored(), f.field)), f.typed)
          << "field at " << f.field.offset;
    }
    EXPECT_EQ(state.currentChild.age(), 5);
    EXPECT_EQ(state.currentChild.rateAmount(), records::RoundToReal48(85.5L));
  }
}

// The Age field takes digits only, and no number its byte cannot hold.
TEST_F(ChildFormTest, AgeRefusesASignAndNumbersPastItsByte) {
  const int bellsBefore = backend.bells();
  press(key::Tab, 5);  // Age
  // The 2 and the first 0 are accepted and make 20; one more 0 would make 200, past the 127 that a
  // signed byte holds.
  type("-200");        // '-' and the last '0' refused
  // Save comes straight from Age. A Tab would work the age out again, and the empty birth date
  // would turn 20 into 0.
  press(key::Alt('S'));
  forms::RunChildForm(state);
  EXPECT_EQ(backend.bells() - bellsBefore, 2);
  EXPECT_EQ(state.currentChild.age(), 20);
}

struct AgeCase {
  const char* birth;
  int year, month, day;
  int age;
};

// Years are subtracted, less one while the birth month is still ahead; the day plays no part. For
// 05141990, March 1996 gives 5 but 1 May already gives 6, and a birth in May 1997 gives -1 - 1 =
// -2. Blank or cut-short dates give 0, as does the 1979 birth, 17 years back, while 15 is kept. A
// blank month takes no year off, and trailing blanks do not matter.
TEST(AgeRule, CasesOfTheBirthDate) {
  const AgeCase cases[] = {
      {"05141990", 1996, 3, 20, 5}, {"05141990", 1996, 5, 1, 6},    {"05141990", 1996, 5, 31, 6},
      {"01011979", 1996, 7, 4, 0},  {"12011980", 1996, 11, 30, 15}, {"", 1996, 3, 1, 0},
      {"        ", 1996, 3, 1, 0},  {"0514    ", 1996, 3, 1, 0},    {"051419", 1996, 3, 1, 0},
      {"05141997", 1996, 3, 1, -2}, {"  141990", 1996, 3, 1, 6},    {"05141990  ", 1996, 6, 1, 6},
  };
  for (const AgeCase& c : cases)
    EXPECT_EQ(records::AgeFromBirthDate(c.birth, {c.year, c.month, c.day}), c.age)
        << c.birth << " on " << c.year << "-" << c.month << "-" << c.day;
}

TEST_F(ChildFormTest, AgeTypedByHandSurvivesOnlyWithoutAnotherTab) {
  struct Case {
    int leaveKey;
    int age;
  } cases[] = {{key::Alt('S'), 12}, {key::Tab, 5}};
  for (const Case& c : cases) {
    state.currentChild = EditedChild();
    click(56, 5);
    type("12");
    press(c.leaveKey);
    // The Tab works the age out again but leaves the form open, so that case needs a Save of its
    // own.
    if (c.leaveKey == key::Tab) press(key::Alt('S'));
    forms::RunChildForm(state);
    EXPECT_EQ(state.currentChild.age(), c.age) << c.leaveKey;
  }
}

TEST_F(ChildFormTest, AgeFollowsTheClockAndTheBirthDate) {
  // These five also stand in the AgeRule test, so the form has to agree with the rule called
  // directly.
  const AgeCase cases[] = {{"05141990", 1996, 3, 20, 5},
                           {"05141990", 1996, 5, 1, 6},
                           {"01011979", 1996, 7, 4, 0},
                           {"12011980", 1996, 11, 30, 15},
                           {"", 1996, 3, 1, 0}};
  for (const AgeCase& c : cases) {
    // The clock is set before the run, as the form takes today's date from it.
    clock.set({c.year, c.month, c.day, 12, 0, 0});
    state.currentChild = records::ChildRecord::NewChild();
    click(kBirthCol, kBirthRow);
    type(c.birth);
    // The birth date is left with the mouse, and the Tab is pressed in Name, so the age must
    // follow the date without a Tab from the date field itself.
    click(kNameCol, kNameRow);
    press(key::Tab);
    press(key::Alt('S'));
    forms::RunChildForm(state);
    EXPECT_EQ(state.currentChild.age(), c.age) << c.birth;
  }
}

TEST_F(ChildFormTest, AgeIsWorkedOutAgainAfterTheMedicalWindow) {
  state.currentChild = EditedChild();
  click(56, 5);
  type("12");
  // Without this visit to the medical window the typed 12 would be stored, as Save straight from
  // Age keeps it.
  press(key::Alt('M'));
  press(key::F10);  // leaves the medical window, changing nothing
  press(key::Alt('S'));
  forms::RunChildForm(state);
  EXPECT_EQ(state.currentChild.age(), 5);
}

TEST_F(ChildFormTest, AgeNotANumberIsStoredAsZero) {
  state.currentChild = EditedChild();
  click(56, 5);
  // Empties the field. Save does not work the age out again, so the result is 0 and not the 5 of
  // the birth date.
  press(key::Delete, 4);
  press(key::Alt('S'));
  forms::RunChildForm(state);
  EXPECT_EQ(state.currentChild.age(), 0);
}

TEST_F(ChildFormTest, F1ShowsTheFocusedFieldsHelpAndTheFormCarriesOn) {
  press(key::F1);
  // The keys end at F1, so the help box is still open when the screen is compared.
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  testing_support::ExpectGolden("forms/child_form_help_name.txt", shownGolden());

  state.currentChild = records::ChildRecord::NewChild();
  press(key::F1);
  press(key::Esc);  // closes the box, not the form
  type("zoe");
  press(key::Alt('S'));
  EXPECT_EQ(forms::RunChildForm(state), 9);
  EXPECT_EQ(StoredBytes(state.currentChild.bytes(), child::childName), Stored(25, "ZOE", 25));
}

TEST_F(ChildFormTest, F1OnButtonsRoomAndEndDateShowsNothing) {
  // Tabs are counted from Name, where each run starts. The form has 29 fields, so 28 Tabs reach
  // Notes, the last of them, 29 reach Save and 30 Medical.
  const int tabs[] = {1, 3, 29, 30};  // Room, End Date, Save, Medical
  for (int n : tabs) {
    press(key::Tab, n);
    press(key::F1);
    EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
    EXPECT_EQ(shownText().find("HELP"), std::string::npos) << n;
  }
}

}  // namespace
}  // namespace forms_test
