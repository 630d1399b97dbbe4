#include "forms/medical_form.h"

#include <gtest/gtest.h>

#include "forms/forms.h"
#include "forms/tables.h"
#include "records/child_record.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

namespace child = records::child;

// Screen positions inside the medical window (its interior starts at column 3, row 5).
constexpr int kPediatricianCol = 25, kPediatricianRow = 6;
constexpr int kDtpRow = 12;
constexpr int DtpCol(int k) {
  return 21 + 11 * (k - 1);
}

class MedicalFormTest : public FormsTest {
 protected:
  MedicalFormTest() {
    state.currentChild = records::ChildRecord::NewChild();
    state.currentChild.setPadded(child::childName, "Amy");
    state.currentChild.setPadded(child::pediatrician, "Dr Who");
  }
  // Opens the medical window from the child form.
  void openMedical() { press(key::Alt('M')); }
  std::string storedString(records::StringField f) const {
    return StoredBytes(state.currentChild.bytes(), f);
  }
};

TEST_F(MedicalFormTest, WindowScreen) {
  openMedical();
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  testing_support::ExpectGolden("forms/medical_form.txt", shownGolden());
}

TEST_F(MedicalFormTest, SaveCopiesTheMedicalFieldsAtOnce) {
  openMedical();
  click(kPediatricianCol, kPediatricianRow);
  press(key::Delete, 6);
  type("dr no");
  click(DtpCol(3), kDtpRow);
  type("06011992");
  click(25, 10);  // Allergies
  type("nuts");
  press(key::Alt('S'));  // the window's Save
  press(key::Esc);       // then leave the child form without saving it
  EXPECT_EQ(forms::RunChildForm(state), kit::Escaped);

  EXPECT_EQ(storedString(child::pediatrician), Stored(25, "DR NO", 25));
  EXPECT_EQ(storedString(child::allergies), Stored(40, "NUTS", 40));
  EXPECT_EQ(storedString(child::dtpDate(3)), Stored(10, "06011992", 10));
  EXPECT_EQ(storedString(child::dtpDate(1)), Stored(10, "", 10));
  EXPECT_EQ(storedString(child::hepatitisDate(4)), Stored(10, "", 10));
  EXPECT_EQ(storedString(child::pediatricianPhone), Stored(16, "", 16));
  EXPECT_EQ(storedString(child::childName), Stored(25, "Amy", 25));  // the main form's own
}

// The window tells whether it saved, and passes each of its keys to the hook it was given.
TEST_F(MedicalFormTest, SaysWhetherItSavedAndPassesItsKeysToItsHook) {
  const struct {
    const char* name;
    int leave;
    bool saved;
  } cases[] = {{"Save", key::Alt('S'), true}, {"Esc", key::Esc, false}, {"F10", key::F10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> seen;
    press(key::Tab);
    press(c.leave);
    EXPECT_EQ(forms::RunMedicalForm(state, [&](kit::Form&, int k) { seen.push_back(k); }), c.saved);
    EXPECT_EQ(seen, (std::vector<int>{key::Tab, c.leave}));
  }
}

TEST_F(MedicalFormTest, F10ChangesNothingAndTheWindowShowsTheOldValueAgain) {
  const records::ChildRecord before = state.currentChild;
  openMedical();
  type("x");
  press(key::F10);
  openMedical();
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  EXPECT_EQ(shownAt(kPediatricianCol, kPediatricianRow, 8), "DR WHO  ");
  EXPECT_EQ(state.currentChild, before);
}

// Esc and the close mark drop what was typed in the window, and only that: the child form
// goes on and its Save stores the child.
TEST_F(MedicalFormTest, EscAndTheCloseMarkLeaveOnlyTheWindow) {
  const kit::KeyEvent leaving[] = {{key::Esc, 0, 0}, {key::LeftClick, 5, 4}};
  for (const kit::KeyEvent& leave : leaving) {
    state.currentChild.setPadded(child::childName, "Amy");
    openMedical();
    type("x");
    backend.pushKeys({leave});
    type("z");
    press(key::Alt('S'));  // the child form's Save
    EXPECT_EQ(forms::RunChildForm(state), forms::kSaveResult) << leave.code;
    EXPECT_EQ(storedString(child::pediatrician), Stored(25, "Dr Who", 25)) << leave.code;
    EXPECT_EQ(storedString(child::childName), Stored(25, "ZMY", 25)) << leave.code;
  }
}

TEST_F(MedicalFormTest, WindowGoesAndTheChildFormShowsAgain) {
  openMedical();
  press(key::F10);
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  EXPECT_EQ(shownText().find("Medical Information"), std::string::npos);
  EXPECT_NE(shownText().find("Childs Name"), std::string::npos);
  EXPECT_EQ(shownAt(17, 3, 3), "AMY");
}

// The child form's age rule still runs on Tab here, but its Age field lies under the
// window and must not show through it.
TEST_F(MedicalFormTest, TabLeavesTheChildFormsAgeFieldHidden) {
  openMedical();
  press(key::Tab);
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  EXPECT_EQ(shownAt(3, 5, 75), std::string(75, ' '));
}

TEST_F(MedicalFormTest, StatusTextsStandOnTheWindowsLastRow) {
  struct Case {
    int tabs;
    const char* text;
    std::size_t width;
  } cases[] = {{0, "Enter The Childs Pediatricians Name Here", 47},
               {4, "Enter Any Allergies That The Child May Have", 45},
               {5, "Enter The First Shot Date Here", 46}};
  for (const Case& c : cases) {
    openMedical();
    press(key::Tab, c.tabs);
    EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
    std::string padded = c.text;
    padded.resize(c.width, ' ');
    EXPECT_EQ(shownAt(6, 22, static_cast<int>(c.width)), padded) << c.text;
  }
}

TEST_F(MedicalFormTest, F1ShowsTheRowsHelpOnEveryShotDateAndNothingOnSave) {
  for (int k = 1; k <= 5; ++k) {
    openMedical();
    click(DtpCol(k), kDtpRow);
    press(key::F1);
    EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
    EXPECT_NE(shownText().find("ENTER THE DATES OF ALL THE CHILDS DTP SHOTS HERE"),
              std::string::npos)
        << k;
  }
  openMedical();
  press(key::ShiftTab);  // from the first item back to Save
  press(key::F1);
  EXPECT_TRUE(runOut([&] { forms::RunChildForm(state); }));
  EXPECT_EQ(shownText().find("HELP"), std::string::npos);
}

}  // namespace
}  // namespace forms_test
