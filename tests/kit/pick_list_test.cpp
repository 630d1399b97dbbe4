/*
 * Runs pick lists on a headless backend and checks the index returned, the key that ended the list
 * and the cells on screen. The keys are queued first, because RunPickList reads them until one
 * ends the list. It returns the highlighted index whether the user accepted or cancelled, so a
 * caller must look at ui.lastKey() to tell which. The screen checks read backend.shown(), which
 * still holds the list after it has closed, while ui.screen() is already back to what it was
 * before.
 */
#include "kit/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/keys.h"
#include "tests/support/golden.h"

namespace {

namespace key = kit::key;

// The child picker's window: 19 rows of names inside the border.
kit::PickListSpec ChildListSpec() {
  kit::PickListSpec layout;
  layout.window.frame = {47, 3, 70, 23};
  layout.window.borderStyle = 2;
  layout.window.title = "Little Stars";
  layout.window.closeMark = true;
  // The border leaves columns 48 to 69 inside the frame, so an item of 22 cells fills the whole
  // width.
  layout.itemWidth = 22;
  return layout;
}

// Numbers start at 0, so the number in a name is also its index.
std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("Child " + std::to_string(i));
  return names;
}

struct Outcome {
  std::size_t index;
  int lastKey;
};

// The Ui lives only inside this function, so its last key is copied out here; the backend belongs
// to the caller, who can still read the screen from it. The check on pending keys fails if the
// list ended before the last one.
Outcome RunList(kit::HeadlessBackend& backend, const std::vector<std::string>& items,
                const std::vector<kit::KeyEvent>& keys) {
  kit::Ui ui(backend);
  backend.pushKeys(keys);
  const std::size_t index = kit::RunPickList(ui, ChildListSpec(), items);
  EXPECT_EQ(backend.pending(), 0u);
  return {index, ui.lastKey()};
}

// All cases use 30 names in 19 rows. A page is 19 items: PageDown goes from 0 to 19, a second one
// stops at 29, and PageUp from 29 gives 10. Row 4 is the first inside, so a click on row 6 selects
// item 2 and a double click on row 8 accepts item 4. Row 3 is the border, where the close mark
// sits.
TEST(PickListTest, KeysMoveTheHighlightAndEndTheList) {
  struct Case {
    const char* what;
    std::vector<kit::KeyEvent> keys;
    std::size_t index;
    int lastKey;
  } cases[] = {
      {"Enter on the first", {{key::Enter}}, 0, key::Enter},
      {"Down three times", {{key::Down}, {key::Down}, {key::Down}, {key::F10}}, 3, key::F10},
      {"Up stops at the top", {{key::Up}, {key::Enter}}, 0, key::Enter},
      {"End, Down stops at the bottom", {{key::End}, {key::Down}, {key::Enter}}, 29, key::Enter},
      {"a page down", {{key::PageDown}, {key::Enter}}, 19, key::Enter},
      {"two pages down reach the end",
       {{key::PageDown}, {key::PageDown}, {key::Enter}},
       29,
       key::Enter},
      {"End then a page up", {{key::End}, {key::PageUp}, {key::Enter}}, 10, key::Enter},
      {"Home", {{key::End}, {key::Home}, {key::Enter}}, 0, key::Enter},
      {"Esc keeps the highlighted item", {{key::Down}, {key::Esc}}, 1, key::Esc},
      {"a click selects", {{key::LeftClick, 50, 6}, {key::Enter}}, 2, key::Enter},
      {"a click outside the items does nothing",
       {{key::LeftClick, 30, 6}, {key::Enter}},
       0,
       key::Enter},
      {"a double click accepts", {{key::DoubleClick, 60, 8}}, 4, key::DoubleClick},
      {"the close mark cancels", {{key::Down}, {key::LeftClick, 50, 3}}, 1, key::CloseClick},
  };
  for (const Case& c : cases) {
    kit::HeadlessBackend backend;
    const Outcome outcome = RunList(backend, Names(30), c.keys);
    EXPECT_EQ(outcome.index, c.index) << c.what;
    EXPECT_EQ(outcome.lastKey, c.lastKey) << c.what;
  }
}

// The further keys a list is given end it where the highlight stands, as its own keys do;
// any other function key does not.
TEST(PickListTest, TheFurtherKeysGivenEndTheList) {
  kit::PickListSpec layout = ChildListSpec();
  layout.alsoEndsOn = key::F8;
  layout.orEndsOn = key::F9;
  layout.endsOnToo = {key::F6, key::F7};
  for (const int ending : {key::F6, key::F7, key::F8, key::F9}) {
    kit::HeadlessBackend backend;
    kit::Ui ui(backend);
    // F5 is not among the keys given, so it must be passed over: the highlight reaches item 2 only
    // if the second Down is still read.
    backend.pushKeys({{key::Down}, {key::F5}, {key::Down}, {ending}});
    EXPECT_EQ(kit::RunPickList(ui, layout, Names(5)), 2u) << ending;
    EXPECT_EQ(ui.lastKey(), ending);
    EXPECT_EQ(backend.pending(), 0u);
  }
}

// Typing moves to the first name that starts with the letters, scrolled into view; any
// other key or a pause starts a new prefix, and a name typed wrong rings the bell.
TEST(PickListTest, TypedLettersMoveToTheFirstNameStartingWithThem) {
  // Noel comes before Noah, so "n" and "no" both stop at item 2 and only the third letter of "noa"
  // moves on to item 3.
  const std::vector<std::string> names = {"Amy Smith", "Ben Jones", "Noel Park", "Noah Brown",
                                          "Zoe Adams"};
  struct Step {
    std::string text;
    int pauseBefore = 0;  // ms
    int keyAfter = 0;     // a key pushed after the text, 0 for none
  };
  // In the case with a moving key, "n" goes to 2 and Down to 3; the "a" then finds Amy at 0, where
  // "na" would have matched nothing. In "nq" the second letter matches nothing, so the highlight
  // stays on 2 and the bell rings once.
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::size_t index;
    int bells;
  } cases[] = {
      {"a letter", {{"z"}}, 4, 0},
      {"a prefix", {{"noa"}}, 3, 0},
      {"a pause starts anew", {{"n"}, {"b", 1500}}, 1, 0},
      {"a moving key starts anew", {{"n", 0, key::Down}, {"a"}}, 0, 0},
      {"a letter nothing starts with rings", {{"nq"}}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit::HeadlessBackend backend;
    kit::Ui ui(backend);
    for (const Step& step : c.steps) {
      // Time passes before the text is pushed, so the pause falls ahead of the first letter of
      // this step.
      backend.letTimePass(std::chrono::milliseconds(step.pauseBefore));
      backend.pushText(step.text);
      if (step.keyAfter != 0) backend.push(step.keyAfter);
    }
    backend.push(key::Enter);
    EXPECT_EQ(kit::RunPickList(ui, ChildListSpec(), names), c.index);
    EXPECT_EQ(backend.bells(), c.bells);
  }
}

TEST(PickListTest, ATypedNameBelowThePageIsScrolledIntoView) {
  std::vector<std::string> names = Names(30);
  names[25] = "Noah Brown";
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  backend.pushText("no");
  backend.push(key::Enter);
  EXPECT_EQ(kit::RunPickList(ui, ChildListSpec(), names), 25u);
  // Item 25 lies below the first 19 rows. The list scrolls just far enough to show it on row 22,
  // the last one inside the border.
  EXPECT_EQ(backend.shown().at(48, 22).ch, 'N');
  EXPECT_EQ(backend.shown().at(48, 22).attr, ChildListSpec().highlightAttr);
}

TEST(PickListTest, TheHighlightStartsOnTheStartItemScrolledIntoView) {
  struct Case {
    std::size_t start;
    std::vector<kit::KeyEvent> keys;
    std::size_t index;
    // With item 25 on row 22, the top row shows item 7. Up then lights item 24 on row 21 without
    // scrolling. A start of 100 is cut to 29, the last index.
    int litRow;  // the highlighted row on screen when the list ended
  } cases[] = {
      {25, {{key::Enter}}, 25, 22},  // past the first page: on the last row
      {25, {{key::Up}, {key::Enter}}, 24, 21},
      {100, {{key::Enter}}, 29, 22},  // past the end: the last item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    kit::HeadlessBackend backend;
    kit::Ui ui(backend);
    kit::PickListSpec layout = ChildListSpec();
    layout.start = c.start;
    backend.pushKeys(c.keys);
    EXPECT_EQ(kit::RunPickList(ui, layout, Names(30)), c.index);
    const kit::Screen& shown = backend.shown();
    std::string litText;
    // Eight cells hold exactly "Child " and two digits, which fits because each expected index
    // here has two.
    for (int col = 48; col < 48 + 8; ++col)
      litText += static_cast<char>(shown.at(col, c.litRow).ch);
    EXPECT_EQ(litText, "Child " + std::to_string(c.index));
    EXPECT_EQ(shown.at(48, c.litRow).attr, layout.highlightAttr);
    // The row above keeps the plain colour, so the highlight has not spread or been left behind.
    EXPECT_EQ(shown.at(48, c.litRow - 1).attr, layout.window.interiorAttr);
  }
}

TEST(PickListTest, ScrollsWhenThereAreMoreNamesThanRows) {
  kit::HeadlessBackend backend;
  // End puts items 11 to 29 on the screen, and Esc closes the list without moving it, so the
  // golden shows a list scrolled to its end.
  RunList(backend, Names(30), {{key::End}, {key::Esc}});
  testing_support::ExpectGolden("pick_list_scrolled.txt",
                                testing_support::ScreenGoldenText(backend.shown()));
}

TEST(PickListTest, ClickAfterScrollingPicksTheShownName) {
  kit::HeadlessBackend backend;
  // After End the first row shows item 11; row 4 is the first row inside.
  EXPECT_EQ(RunList(backend, Names(30), {{key::End}, {key::DoubleClick, 50, 5}}).index, 12u);
}

TEST(PickListTest, ManyItemsAndNone) {
  kit::HeadlessBackend many;
  EXPECT_EQ(RunList(many, Names(1000), {{key::End}, {key::Up}, {key::Enter}}).index, 998u);
  kit::HeadlessBackend none;
  // An empty list still runs until a key ends it and returns 0, which is then no valid index: a
  // caller must check for an empty list before using it.
  EXPECT_EQ(
      RunList(none, {}, {{key::Down}, {key::End}, {key::LeftClick, 50, 4}, {key::Enter}}).index,
      0u);
}

TEST(PickListTest, DriverListFitsWithoutScrolling) {
  kit::PickListSpec layout;
  layout.window.frame = {15, 3, 65, 20};
  layout.window.borderStyle = 2;
  layout.window.title = "Choose A Printer Driver";
  // The border leaves 49 cells, columns 16 to 64. Items of 45 are centred in them with two cells
  // to spare on each side, so the highlight runs from column 18 to 62. Rows 4 to 19 give 16 rows
  // for the 12 names.
  layout.itemWidth = 45;
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  backend.push(key::End);
  backend.push(key::Enter);
  EXPECT_EQ(kit::RunPickList(ui, layout, Names(12)), 11u);
  const kit::Screen& shown = backend.shown();
  EXPECT_EQ(shown.at(18, 4).ch, 'C');  // the first name still on the first row
  EXPECT_EQ(shown.at(24, 4).ch, '0');
  EXPECT_EQ(shown.at(25, 15).ch, '1');  // Child 11 on row 15, highlighted 45 cells wide
  EXPECT_EQ(shown.at(18, 15).attr, layout.highlightAttr);
  EXPECT_EQ(shown.at(62, 15).attr, layout.highlightAttr);
  EXPECT_EQ(shown.at(63, 15).attr, layout.window.interiorAttr);
}

TEST(PickListTest, RestoresTheScreenAndTheCursor) {
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  // A pattern on every cell makes any cell the list fails to put back show up in the dumps.
  ui.screen().fill({1, 1, 80, 25}, 177, 0x01);
  ui.screen().setCursor(5, 6, kit::CursorShape::Block);
  const kit::Screen before = ui.screen();
  backend.push(key::Enter);
  kit::RunPickList(ui, ChildListSpec(), Names(3));
  // The picture last shown is still that of the list, which hides the cursor; the block cursor is
  // back only in ui.screen().
  EXPECT_EQ(backend.shown().cursorShape(), kit::CursorShape::Hidden);
  EXPECT_EQ(ui.screen().textDump(), before.textDump());
  EXPECT_EQ(ui.screen().attrDump(), before.attrDump());
  EXPECT_EQ(ui.screen().cursorShape(), kit::CursorShape::Block);
  EXPECT_EQ(ui.screen().cursorCol(), 5);
}

}  // namespace
