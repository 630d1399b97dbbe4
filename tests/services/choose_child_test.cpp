/*
 * Plays the choosing of a child from the roster with keys queued in advance on the fixture's
 * backend. The keys must be pushed before ChooseChild is called, because the call returns only
 * once the choice is made or cancelled. Afterwards the tests look at the returned answer, the
 * current child and the roster position, and in places at the screen against a golden file. An
 * empty roster gives a message and one child is taken at once; the list appears from two children
 * on.
 */
#include <gtest/gtest.h>

#include "kit/keys.h"
#include "services/services.h"
#include "tests/support/golden.h"
#include "tests/support/shell_fixture.h"

namespace {

using shell_testing::Child;
using shell_testing::ShellFixture;

// The roster adds after its current record, so the children keep the order given and the last one
// is current when the choice starts.
void AddChildren(services::AppState& state, const std::vector<records::ChildRecord>& children) {
  for (const auto& child : children) state.roster.addRecord(child);
}

TEST(ChooseChild, NoChildrenShowsMessageOneAndCancels) {
  ShellFixture f;
  services::DrawFrame(f.ui);
  // This Enter answers the message; the result is still false, as there is nothing to choose.
  f.backend.push(kit::key::Enter);
  EXPECT_FALSE(services::ChooseChild(f.state));
  EXPECT_EQ(f.backend.bells(), 1);
  testing_support::ExpectGolden("services/no_children.txt",
                                testing_support::ScreenGoldenText(f.backend.shown()));
}

// Also when the list would offer a further key (the payment history's F9).
TEST(ChooseChild, OneChildIsTakenWithoutAList) {
  for (const int alsoEndsOn : {0, kit::key::F9}) {
    SCOPED_TRACE(alsoEndsOn);
    ShellFixture f;
    AddChildren(f.state, {Child("Zoe")});
    f.ui.setLastKey(kit::key::Enter);  // the key that chose the menu command
    EXPECT_TRUE(services::ChooseChild(f.state, alsoEndsOn));
    // Nothing was presented and no key was queued, so the child was taken without asking, even
    // though the last key was still an Enter.
    EXPECT_EQ(f.backend.presents(), 0);
    EXPECT_EQ(f.state.currentChild, Child("Zoe"));
  }
}

TEST(ChooseChild, ListShowsNamesInRosterOrderUnderTheDayCareName) {
  ShellFixture f;
  f.state.provider.setCut(records::provider::dayCareName, "Sunny Days");
  AddChildren(f.state, {Child("Zoe"), Child("adam"), Child("Bob")});
  f.state.roster.sort(records::Roster::kNameKey, true);
  services::DrawFrame(f.ui);
  f.backend.push(kit::key::Down);
  f.backend.push(kit::key::Enter);
  EXPECT_TRUE(services::ChooseChild(f.state));
  EXPECT_EQ(f.state.currentChild, Child("Zoe"));
  EXPECT_EQ(f.state.roster.currentIndex(), 2u);
  testing_support::ExpectGolden("services/child_list.txt",
                                testing_support::ScreenGoldenText(f.backend.shown()));
  EXPECT_EQ(f.ui.screen().at(47, 3).ch, 219) << "the list window is gone";
}

// Names can repeat, also up to case: the child at the chosen line is the one taken.
TEST(ChooseChild, EqualNamesGiveTheChildAtTheChosenLine) {
  // The first pair is equal byte for byte and the second only up to case. The rooms differ, so
  // looking the child up by name instead of by line would return the wrong record for one of the
  // two lines.
  const std::pair<const char*, const char*> names[] = {{"Ann", "Ann"}, {"AMY", "Amy"}};
  for (const auto& [firstName, secondName] : names) {
    SCOPED_TRACE(secondName);
    records::ChildRecord first = Child(firstName);
    first.setCut(records::child::room, "Blue");
    records::ChildRecord second = Child(secondName);
    second.setCut(records::child::room, "Red");
    for (std::uint32_t line : {1u, 2u}) {
      ShellFixture f;
      AddChildren(f.state, {first, second});
      if (line == 2) f.backend.push(kit::key::Down);
      f.backend.push(kit::key::Enter);
      EXPECT_TRUE(services::ChooseChild(f.state));
      EXPECT_EQ(f.state.currentChild, line == 1 ? first : second) << line;
      EXPECT_EQ(f.state.roster.currentIndex(), line) << line;
    }
  }
}

TEST(ChooseChild, EscAndTheCloseMarkCancelWithTheHighlightedChildCurrent) {
  for (int cancel : {0, 1}) {
    ShellFixture f;
    AddChildren(f.state, {Child("Ann"), Child("Bob")});
    f.backend.push(kit::key::Down);
    if (cancel == 0) {
      f.backend.push(kit::key::Esc);
    } else {
      f.backend.push(kit::key::CloseClick);
    }
    // Cancelling still leaves Bob, the highlighted child, as the current one. A caller has to go
    // by the returned false, not by whether currentChild changed.
    EXPECT_FALSE(services::ChooseChild(f.state)) << cancel;
    EXPECT_EQ(f.state.currentChild, Child("Bob")) << cancel;
  }
}

// Typing the start of a name finds the child: Noah, last of twenty, without 19 Down keys.
TEST(ChooseChild, TypedLettersFindTheChild) {
  ShellFixture f;
  std::vector<records::ChildRecord> children;
  for (int i = 1; i <= 19; ++i) children.push_back(Child("Child " + std::to_string(10 + i)));
  children.push_back(Child("Noah Brown"));
  AddChildren(f.state, children);
  // The letters are typed in lower case and the name starts with "Noa", so the search ignores
  // case.
  f.backend.pushText("noa");
  f.backend.push(kit::key::Enter);
  EXPECT_TRUE(services::ChooseChild(f.state));
  EXPECT_EQ(f.state.currentChild, Child("Noah Brown"));
  EXPECT_EQ(f.state.roster.currentIndex(), 20u);
}

// The count is not kept in 8 bits: the 300th child of 300 can be picked.
TEST(ChooseChild, WorksForMoreThan255Children) {
  ShellFixture f;
  std::vector<records::ChildRecord> children;
  // The numbers 1001 to 1300 all have four digits, so name order is also number order and End
  // lands on "Child 1300". Kept in 8 bits, 300 would become 44.
  for (int i = 1; i <= 300; ++i) children.push_back(Child("Child " + std::to_string(1000 + i)));
  AddChildren(f.state, children);
  f.state.roster.sort(records::Roster::kNameKey, true);
  f.backend.push(kit::key::End);
  f.backend.push(kit::key::Enter);
  EXPECT_TRUE(services::ChooseChild(f.state));
  EXPECT_EQ(f.state.currentChild, Child("Child 1300"));
  EXPECT_EQ(f.state.roster.currentIndex(), 300u);
}

}  // namespace
