/*
 * Runs whole menus against a scripted backend: keys and clicks are queued first, then RunMenu
 * reads them until an entry is chosen or the user leaves. It returns the entry's code, or 0 when
 * nothing was chosen. The tests look at that result, at the input left over, and at two screens:
 * the one last shown by the backend and the one the Ui holds after the menu has closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "tests/support/golden.h"

namespace {

namespace key = kit::key;

// Bar columns: " File " 2-7, " Quick " 8-14, " Edit " 15-20.
std::vector<std::string> SampleLines() {
  return {
      "~F~ile\"File commands\"0\"0",
      "~A~bout\"About the program\"100\"316",
      "-",
      "_~S~ave\"Not yet\"101\"287",
      "=",
      "e~x~it\"Leave the program\"9999\"301",
      "\\~Q~uick\"Quick title\"200\"301",
      "\\~E~dit\"Edit\"0",
      "~A~dd\"Add a child",
      "\"\"",
      "~C~hange\"Change a child\"302",
  };
}

// The screen starts with one pattern in the middle and another on rows 1 and 25, so a test can
// tell restored or untouched cells from ones the menu wrote.
class MenuRunTest : public testing::Test {
 protected:
  MenuRunTest() : ui(backend), menu(kit::BuildMenu(SampleLines())) {
    kit::Screen& screen = ui.screen();
    screen.fill({1, 1, 80, 25}, 219, 0x80);
    screen.fill({1, 1, 80, 1}, 177, 0x30);
    screen.fill({1, 25, 80, 25}, 177, 0x30);
  }

  // The keys must include one that ends the menu, since they are queued before it starts and no
  // more follow.
  int run(const std::vector<int>& keys) {
    for (int k : keys) backend.push(k);
    return kit::RunMenu(ui, menu);
  }

  // Must stay declared before ui, which is built from it; members are initialised in the order of
  // declaration.
  kit::HeadlessBackend backend;
  kit::Ui ui;
  kit::MenuModel menu;
};

TEST_F(MenuRunTest, KeysChooseEntries) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    // The expected result, 0 when the menu is left without a choice. In the Down case the
    // highlight goes from About past a separator, inactive Save and another separator to exit,
    // 9999. Key 301 belongs to both Quick and exit, and the title's 200 wins. F2 is About's 316,
    // and it chooses About even while exit is highlighted.
    int code;
  } cases[] = {
      {"letter opens the title, item letter chooses", {'F', 'x'}, 9999},
      {"letters match in either case", {'f', 'X'}, 9999},
      {"Alt+letter opens the title", {key::Alt('E'), key::Enter}, 9},
      {"Alt+letter works inside an open pull-down", {'F', key::Alt('E'), 'c'}, 302},
      {"Enter opens, Enter chooses the first item", {key::Enter, key::Enter}, 100},
      {"Down skips separators and inactive items", {key::Enter, key::Down, key::Enter}, 9999},
      {"Up wraps to the last selectable item", {key::Enter, key::Up, key::Enter}, 9999},
      {"End and Home in a pull-down", {key::Enter, key::End, key::Home, key::Enter}, 100},
      {"Down on the bar opens the pull-down", {key::Down, key::Enter}, 100},
      {"Down skips an empty line", {key::End, key::Down, key::Down, key::Enter}, 302},
      {"a title without pull-down is chosen by Enter", {key::Right, key::Enter}, 200},
      {"its hot letter chooses it at once", {'q'}, 200},
      {"arrows with a pull-down open pass a bare title",
       {key::Enter, key::Right, key::Right, key::Enter},
       9},
      {"Left wraps round the bar", {key::Left, key::Enter, key::Enter}, 9},
      {"accelerator: the title's entry comes first", {301}, 200},
      {"accelerator inside an open pull-down", {key::Enter, key::Down, key::F2}, 100},
      {"an inactive entry's accelerator still answers", {287}, 101},
      {"inactive item's letter does nothing", {'F', 's', key::Esc}, 0},
      {"Esc on the bar", {key::Esc}, 0},
      {"Esc in a pull-down", {key::Enter, key::Esc}, 0},
  };
  for (const Case& c : cases) {
    // Each case gets its own backend and screen, so unread keys can't leak into the next. The menu
    // model itself is shared.
    kit::HeadlessBackend fresh;
    kit::Ui freshUi(fresh);
    for (int k : c.keys) fresh.push(k);
    EXPECT_EQ(kit::RunMenu(freshUi, menu), c.code) << c.what;
    // Shows that the last key, not an earlier one, ended the menu.
    EXPECT_EQ(fresh.pending(), 0u) << c.what;
  }
}

TEST_F(MenuRunTest, MouseOpensTitlesAndChoosesItems) {
  // Column 16 lies in Edit, at 15 to 20 on the bar. Its pull-down has the border on row 2, so Add
  // is on row 3, the blank on 4 and Change on 5.
  backend.pushClick(key::LeftClick, 16, 1);
  backend.pushClick(key::LeftClick, 17, 4);  // the empty line: nothing
  backend.pushClick(key::LeftClick, 17, 5);
  EXPECT_EQ(kit::RunMenu(ui, menu), 302);
  // Column 10 is in Quick, at 8 to 14; with nothing to open, the click chooses the title at once.
  backend.pushClick(key::LeftClick, 10, 1);  // Quick has no pull-down
  EXPECT_EQ(kit::RunMenu(ui, menu), 200);
}

TEST_F(MenuRunTest, F1OnTheBarSoundsTheDefaultHelp) {
  EXPECT_EQ(run({key::F1, key::Enter, key::F1, key::Esc}), 0);
  // One bell for two F1 presses: only the press on the bar sounds it, not the one inside the open
  // pull-down.
  EXPECT_EQ(backend.bells(), 1);
}

TEST_F(MenuRunTest, OpenPullDownScreen) {
  // What was shown while the last key was awaited: File open, exit highlighted.
  EXPECT_EQ(run({key::Enter, key::Down, key::Esc}), 0);
  // Uses the screen last shown, since the pull-down is already gone from the Ui's own screen once
  // the menu returns.
  testing_support::ExpectGolden("menu_file_open.txt",
                                testing_support::ScreenGoldenText(backend.shown()));
}

TEST_F(MenuRunTest, MessagesOnTheBottomRowKeepItsColours) {
  EXPECT_EQ(run({key::Right, key::Esc}), 0);
  const kit::Screen& shown = backend.shown();
  // "Quick title" replaced "File commands": the longer message's tail became blanks.
  for (int col = 11; col < 11 + 13; ++col) {
    // "Quick title" has 11 letters and fills columns 11 to 21; the 13 of "File commands" reached
    // 23, so 22 and 23 must be blank.
    const char expected = col < 22 ? "Quick title"[col - 11] : ' ';
    EXPECT_EQ(shown.at(col, 25).ch, expected) << col;
    EXPECT_EQ(shown.at(col, 25).attr, 0x30) << col;
  }
  // Columns 10 and 24 lie just outside the longer message and must keep the background pattern.
  EXPECT_EQ(shown.at(24, 25).ch, 177);
  EXPECT_EQ(shown.at(10, 25).ch, 177);
}

TEST_F(MenuRunTest, ChoosingRestoresWhatThePullDownCovered) {
  // A copy, taken before the menu draws anything.
  const kit::Screen before = ui.screen();
  EXPECT_EQ(run({'F', 'a'}), 100);
  const kit::Screen& after = ui.screen();
  // Rows 1 and 25 are left out because the bar and the message change them on purpose.
  for (int row = 2; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(after.at(col, row), before.at(col, row)) << col << "," << row;
  // The bar stays, nothing highlighted; the rest of row 1 is blank in the frame's colours.
  EXPECT_EQ(after.at(3, 1).ch, 'F');
  // The colour of a hot letter in a title that isn't highlighted.
  EXPECT_EQ(after.at(3, 1).attr, kit::MenuColours{}.barHot);
  // Edit, the last title, ends at column 20, so the blank part of the bar begins here.
  EXPECT_EQ(after.at(21, 1).ch, ' ');
  EXPECT_EQ(after.at(80, 1).attr, 0x30);
  // The first title starts at column 2, and the cell to its left is never written.
  EXPECT_EQ(after.at(1, 1).ch, 177);
  EXPECT_EQ(after.at(11, 25).ch, ' ');  // the message is gone
  EXPECT_EQ(after.at(11, 25).attr, 0x30);
}

TEST(MenuEdgeTest, FirstSelectableItemIsHighlightedBelowASeparator) {
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  for (int k : {key::Enter, key::Enter}) backend.push(k);
  // The first Enter opens the pull-down with the highlight already on One, past the separator and
  // inactive Off; the second chooses it.
  EXPECT_EQ(kit::RunMenu(ui, kit::BuildMenu({"\\Tools", "-", "_Off\"\"4", "One\"\"5"})), 5);
}

TEST(MenuEdgeTest, InactiveTitlesAreSkipped) {
  const kit::MenuModel menu =
      kit::BuildMenu({"\\~A~ll", "a1\"\"1", "\\_~B~ad\"\"2", "\\~C~ount", "c1\"\"3"});
  struct Case {
    std::vector<int> keys;
    int code;
  } cases[] = {{{key::Right, key::Enter, key::Enter}, 3},
               {{'b', key::Alt('B'), key::Esc}, 0},
               {{key::Enter, key::Left, key::Enter}, 3}};
  for (const Case& c : cases) {
    kit::HeadlessBackend backend;
    kit::Ui ui(backend);
    for (int k : c.keys) backend.push(k);
    EXPECT_EQ(kit::RunMenu(ui, menu), c.code);
    EXPECT_EQ(backend.pending(), 0u);
  }
}

TEST(MenuEdgeTest, SingleTitleWithoutQuotesIsChosenByEnter) {
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  backend.push(key::Enter);
  EXPECT_EQ(kit::RunMenu(ui, kit::BuildMenu({"Quit"})), 1);
}

TEST(MenuEdgeTest, NoMenuReturnsAtOnce) {
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  EXPECT_EQ(kit::RunMenu(ui, kit::MenuModel{}), 0);
  // Returns without showing a screen or asking for a key; no input is queued here.
  EXPECT_EQ(backend.presents(), 0);
}

TEST(MenuBar, TitlesStopBeforeTheBarsLastColumn) {
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  // " One " 2-6, " Second title of the bar " 7-31, then a title cut to end at column 49.
  const kit::MenuModel menu =
      kit::BuildMenu({"~O~ne\"\"1", "\\Second title of the bar\"\"2",
                      "\\~T~hird title that runs far past\"\"3", "\\~F~ourth\"\"4\"301"});
  // Only three titles fit on the bar, so the third Right wraps from the cut title to One, and
  // Enter chooses it.
  for (int k : {key::Right, key::Right, key::Right, key::Enter}) backend.push(k);
  EXPECT_EQ(kit::RunMenu(ui, menu, {}, 49), 1) << "Right from the cut title wraps to the first";
  const kit::Screen& shown = backend.shown();
  std::string bar;
  for (int col = 1; col <= 80; ++col) bar += static_cast<char>(shown.at(col, 1).ch);
  // The string counts from 0 and columns from 1, so these 18 characters are columns 32 to 49.
  EXPECT_EQ(bar.substr(31, 18), " Third title that ");
  EXPECT_EQ(bar.substr(49), std::string(31, ' ')) << "the rest of the row is blanked";

  // F and Alt+F do nothing because Fourth isn't on the bar. Alt+X is its accelerator, 301, which
  // is looked up in the whole menu and returns 4.
  backend.push('F');
  backend.push(key::Alt('F'));
  backend.push(key::Alt('X'));
  EXPECT_EQ(kit::RunMenu(ui, menu, {}, 49), 4) << "the left-off title's accelerator still works";
}

}  // namespace
