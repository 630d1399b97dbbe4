#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "records/child_record.h"
#include "shell/commands.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

namespace child = records::child;

constexpr std::int16_t kEdit = 301;
constexpr std::int16_t kAdd = 304;

class ChildCommandsTest : public FormsTest {
 protected:
  ChildCommandsTest() { dir.writeFile("BRELOINF.400", ""); }

  std::string childFile() const {
    std::ifstream in(dir.path() / "BRELOINF.400", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string nameInFile(std::size_t k) const {
    const std::string file = childFile();
    const auto length = static_cast<std::size_t>(static_cast<unsigned char>(file[k * 5033]));
    return file.substr(k * 5033 + 1, length);
  }
  void add(std::string_view name, int leaveKey = key::Alt('S')) {
    type(name);
    press(leaveKey);
    shell::RunCommand(state, kAdd);
  }
};

TEST_F(ChildCommandsTest, AddsAreStoredInNameOrder) {
  add("Zoe");
  add("adam");
  add("Bob");
  ASSERT_EQ(childFile().size(), 3u * 5033);
  EXPECT_EQ(nameInFile(0), "ADAM" + std::string(21, ' '));
  EXPECT_EQ(nameInFile(1), "BOB" + std::string(22, ' '));
  EXPECT_EQ(nameInFile(2), "ZOE" + std::string(22, ' '));
}

TEST_F(ChildCommandsTest, AddLeftWithEscStoresNothing) {
  add("Zoe", key::Esc);
  EXPECT_EQ(state.roster.count(), 0u);
  EXPECT_EQ(childFile(), "");
}

TEST_F(ChildCommandsTest, AddLeftWithF10StoresWhatWasTyped) {
  add("Zoe", key::F10);
  ASSERT_EQ(childFile().size(), 5033u);
  EXPECT_EQ(nameInFile(0), "ZOE" + std::string(22, ' '));
  EXPECT_EQ(childFile().substr(0, 5033),
            std::string(state.roster.at(1).bytes().begin(), state.roster.at(1).bytes().end()));
}

TEST_F(ChildCommandsTest, EditStoresChangesOnSaveAndF10Only) {
  add("Zoe");
  add("Amy");
  const std::string before = childFile();
  struct Case {
    int leaveKey;
    bool stored;
  } cases[] = {{key::Esc, false}, {key::F10, true}, {key::Alt('S'), true}};
  for (const Case& c : cases) {
    const std::string was = childFile();
    press(key::Down);  // the second in the picker: ZOE
    press(key::Enter);
    press(key::Tab, 3);  // End Date
    type(c.leaveKey == key::F10 ? "01011997" : "02021997");
    press(c.leaveKey);
    shell::RunCommand(state, kEdit);
    const std::string file = childFile();
    ASSERT_EQ(file.size(), 2u * 5033) << c.leaveKey;
    EXPECT_EQ(file.substr(0, 5033), before.substr(0, 5033)) << c.leaveKey;  // AMY untouched
    const std::string endDate = file.substr(5033 + child::endDate.offset, 11);
    if (c.stored)
      EXPECT_EQ(endDate, Stored(10, c.leaveKey == key::F10 ? "01011997" : "02021997", 10))
          << c.leaveKey;
    else
      EXPECT_EQ(file, was) << c.leaveKey;
  }
}

TEST_F(ChildCommandsTest, EndDateIsShownWhenTheChildIsEditedAgain) {
  type("Zoe");
  press(key::Tab, 3);
  type("06301997");
  press(key::Alt('S'));
  shell::RunCommand(state, kAdd);
  EXPECT_TRUE(runOut([&] { shell::RunCommand(state, kEdit); }));  // one child: no picker
  EXPECT_EQ(shownAt(56, 4, 10), "06/30/1997");
}

// Esc in the medical window drops only what was typed there since its last Save; the
// child form's Save or F10 then stores the child, on an add and on an edit.
TEST_F(ChildCommandsTest, MedicalEscLeavesTheChildToBeStored) {
  for (const int leaveKey : {key::Alt('S'), key::F10}) {
    SCOPED_TRACE(leaveKey);
    dir.writeFile("BRELOINF.400", "");  // no child yet
    startAgain();
    type("Zoe");
    press(key::Alt('M'));
    type("dr who");
    press(key::Esc);
    press(leaveKey);
    shell::RunCommand(state, kAdd);
    ASSERT_EQ(childFile().size(), 5033u);
    EXPECT_EQ(nameInFile(0), "ZOE" + std::string(22, ' '));
    EXPECT_EQ(childFile().substr(child::pediatrician.offset, 26), std::string(26, ' '));  // blank

    type("Amy");
    press(key::Alt('M'));
    type("dr no");
    press(key::Alt('S'));  // the medical window's Save
    press(key::Alt('M'));
    type("dr x");
    press(key::Esc);  // drops "dr x", keeps "dr no"
    press(leaveKey);
    shell::RunCommand(state, kEdit);
    EXPECT_EQ(nameInFile(0), "AMY" + std::string(22, ' '));
    EXPECT_EQ(childFile().substr(child::pediatrician.offset, 26), Stored(25, "DR NO", 25));
  }
}

TEST_F(ChildCommandsTest, MedicalSaveIsStoredWithTheChild) {
  type("Zoe");
  press(key::Alt('M'));
  press(key::Tab, 5);  // first DTP date
  type("06011992");
  press(key::Alt('S'));
  press(key::Alt('S'));
  shell::RunCommand(state, kAdd);
  const std::string file = childFile();
  ASSERT_EQ(file.size(), 5033u);
  EXPECT_EQ(file.substr(child::dtpDate(1).offset, 11), Stored(10, "06011992", 10));
  EXPECT_EQ(file.substr(child::dtpDate(2).offset, 11), Stored(10, "", 10));
}

// Whether an invoice can bill by the stored rate unit is said after an edit as after an
// add, and only once the child is stored.
TEST_F(ChildCommandsTest, AnEditedRateUnitIsToldOfOnceStored) {
  add("Zoe");
  const struct {
    const char* unit;
    int leaveKey;
    bool told;
  } cases[] = {{"weekly", key::Alt('S'), false},
               {"daily", key::Esc, false},
               {"daily", key::Alt('S'), true},
               {"hourly", key::F10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    state.afterwardsNote.clear();
    ui.setLastKey(key::Enter);  // as the menu leaves it; the only child needs no picker
    click(62, 18);              // Per
    press(key::Delete, 6);
    type(c.unit);
    press(c.leaveKey);
    shell::RunCommand(state, kEdit);
    EXPECT_EQ(state.afterwardsNote.empty(), !c.told) << state.afterwardsNote;
  }
}

}  // namespace
}  // namespace forms_test
