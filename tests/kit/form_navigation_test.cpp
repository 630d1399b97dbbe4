// Moving between items and ending a form: Tab order with inactive items skipped, the
// results of keys, buttons and clicks, status texts and the help key.
#include <gtest/gtest.h>

#include <vector>

#include "form_fixture.h"

namespace {

using form_test::Button;
using form_test::Rig;
using form_test::Text;
namespace key = kit::key;

// A plain key leaves the position at 0, 0; only mouse codes give it a value.
struct Step {
  int code;
  int col = 0, row = 0;  // a mouse action's position
};

// A, B (inactive), C, then a Save button; the close mark, when given, at (70, 2).
std::vector<kit::ItemSpec> FourItems() {
  // B stays in the table although it is inactive, so it keeps index 1: C is item 2 and Save is
  // item 3 in every expected focus.
  kit::ItemSpec b = Text(" B : ", 10, 3, 5);
  b.active = false;
  // The 9 given to the button is the result run() returns when Save is pressed, by whatever key or
  // click.
  return {Text(" A : ", 10, 2, 5), b, Text(" C : ", 10, 4, 5),
          Button(" ~S~ave ", 10, 6, 9, key::Alt('S'))};
}

// Queues the whole script before the form runs, so the steps must include one that ends the form.
// Plain keys go through pushClick too, with position 0, 0.
void Script(Rig& rig, const std::vector<Step>& steps) {
  for (const Step& s : steps) rig.backend.pushClick(s.code, s.col, s.row);
}

TEST(FormNavigation, FocusFollowsTableOrderSkippingInactiveItems) {
  struct Case {
    const char* name;
    std::vector<Step> keys;  // the last one ends the form
    // Holds one entry for each key, the ending one included, taken before that key acts. For Tab,
    // Tab, Tab, Esc it is 0, 2, 3, 0: the first Tab still finds A focused, and Esc finds the focus
    // wrapped back to A.
    std::vector<std::size_t> focusAtEachKey;
  };
  const Case cases[] = {
      {"Tab skips the inactive item and wraps",
       {{key::Tab}, {key::Tab}, {key::Tab}, {key::Esc}},
       {0, 2, 3, 0}},
      {"Shift+Tab goes back and wraps", {{key::ShiftTab}, {key::ShiftTab}, {key::Esc}}, {0, 3, 2}},
      {"Down and Up move like Tab and Shift+Tab",
       {{key::Down}, {key::Up}, {key::Up}, {key::Esc}},
       {0, 2, 0, 3}},
      {"Enter on a field moves on", {{key::Enter}, {key::Esc}}, {0, 2}},
      {"a click moves the focus", {{key::LeftClick, 12, 4}, {key::Esc}}, {0, 2}},
      {"a click on an inactive item does nothing", {{key::LeftClick, 12, 3}, {key::Esc}}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    std::vector<std::size_t> focus;
    // The hook keeps a reference to the focus vector, so the vector is declared before the form
    // and outlives it.
    kit::Form form(rig.ui, FourItems(),
                   form_test::Hooked([&](kit::Form& self, int) { focus.push_back(self.focus()); }));
    Script(rig, c.keys);
    EXPECT_EQ(form.run(), kit::Escaped);
    EXPECT_EQ(focus, c.focusAtEachKey);
  }
}

TEST(FormNavigation, StartsOnTheFirstActiveItemFromStartAt) {
  Rig rig;
  kit::Form form(rig.ui, FourItems());
  rig.backend.push(key::Esc);
  // Starting at 1 lands on the inactive B, so the search goes forward to C, item 2, not back to A.
  // The focus can still be read after run() has returned.
  form.run(1);
  EXPECT_EQ(form.focus(), 2u);
}

TEST(FormNavigation, KeysButtonsAndClicksEndTheForm) {
  struct Case {
    const char* name;
    std::vector<Step> keys;
    int wantResult;
    // Tells apart the ways to one result: four of the cases give 9 and differ only here. A left
    // click on the close mark is reported as CloseClick, while a click on a button stays a
    // LeftClick.
    int wantLastKey;
  };
  const Case cases[] = {
      {"F10 finishes", {{key::F10}}, kit::Finished, key::F10},
      {"Esc escapes", {{key::Esc}}, kit::Escaped, key::Esc},
      {"a button's hot key presses it", {{key::Alt('S')}}, 9, key::Alt('S')},
      {"Enter on a button presses it", {{key::Tab}, {key::Tab}, {key::Enter}}, 9, key::Enter},
      {"a click on a button presses it", {{key::LeftClick, 12, 6}}, 9, key::LeftClick},
      {"a double click on a button presses it", {{key::DoubleClick, 12, 6}}, 9, key::DoubleClick},
      {"a click on the close mark escapes",
       {{key::LeftClick, 70, 2}},
       kit::Escaped,
       key::CloseClick},
      {"a close-mark code escapes", {{key::CloseClick}}, kit::Escaped, key::CloseClick},
      {"a click on any cell of the mark escapes",
       {{key::LeftClick, 69, 2}},
       kit::Escaped,
       key::CloseClick},
      {"a click elsewhere does nothing",
       {{key::LeftClick, 71, 2}, {key::F10}},
       kit::Finished,
       key::F10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    kit::FormOptions options;
    // The form learns where the mark is from this function alone. It covers two cells, columns 69
    // and 70 of row 2, so the click at 71 falls just beside it.
    options.hitsCloseMark = [](int col, int row) { return col >= 69 && col <= 70 && row == 2; };
    kit::Form form(rig.ui, FourItems(), options);
    Script(rig, c.keys);
    EXPECT_EQ(form.run(), c.wantResult);
    EXPECT_EQ(rig.ui.lastKey(), c.wantLastKey);
    // Nothing may be left over: in the case of a click elsewhere this shows that the click was
    // passed over and F10 was the key that ended the form.
    EXPECT_EQ(rig.backend.pending(), 0u);
  }
}

// A box of one field has nowhere to move on to: Enter and Tab finish it as F10 does, unless
// the field refuses its value; a field beside other items moves on instead (see above).
TEST(FormNavigation, EnterAndTabFinishABoxOfOneField) {
  kit::ItemSpec b = Text(" B : ", 10, 3, 5);
  // An inactive item is no place to move on to, so a field beside it still counts as the only one.
  b.active = false;
  kit::ItemSpec refusing = Text(" A : ", 10, 2, 5);
  // The field is left empty here, which is the value this check refuses, so Enter cannot finish
  // the form.
  refusing.accepts = [](std::string_view value) { return !value.empty(); };
  const struct {
    const char* name;
    std::vector<kit::ItemSpec> items;
    int key;
    int wantResult;
  } cases[] = {
      {"Enter", {Text(" A : ", 10, 2, 5)}, key::Enter, kit::Finished},
      {"Tab", {Text(" A : ", 10, 2, 5)}, key::Tab, kit::Finished},
      {"Shift+Tab stays", {Text(" A : ", 10, 2, 5)}, key::ShiftTab, kit::Escaped},
      {"Enter beside an inactive field", {Text(" A : ", 10, 2, 5), b}, key::Enter, kit::Finished},
      {"Enter on a refused value stays", {refusing}, key::Enter, kit::Escaped},
      {"Enter beside a button moves on",
       {Text(" A : ", 10, 2, 5), Button(" ~S~ave ", 10, 6, 9)},
       key::Enter,
       kit::Escaped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    kit::Form form(rig.ui, c.items);
    // Esc waits behind the tested key. If that key finishes the form, Esc stays in the queue and
    // one key is pending; if the focus stays or moves on, Esc is read, the result is Escaped and
    // none is pending.
    Script(rig, {{c.key}, {key::Esc}});
    EXPECT_EQ(form.run(), c.wantResult);
    EXPECT_EQ(rig.backend.pending(), c.wantResult == kit::Finished ? 1u : 0u);
  }
}

TEST(FormNavigation, InactiveButtonsIgnoreTheirHotKey) {
  Rig rig;
  std::vector<kit::ItemSpec> items = FourItems();
  // Item 3 is Save. With it inactive Alt+S must be passed over, so the form runs on to F10; a
  // press would have returned 9.
  items[3].active = false;
  kit::Form form(rig.ui, items);
  Script(rig, {{key::Alt('S')}, {key::F10}});
  EXPECT_EQ(form.run(), kit::Finished);
}

TEST(FormNavigation, StatusTextShownWhileFocusedAndBlankedAfter) {
  Rig rig;
  // A patterned bottom row in its own colour makes each cell the form writes stand out from those
  // it leaves alone.
  rig.ui.screen().fill({1, 25, 80, 25}, 177, 0x30);
  std::vector<kit::ItemSpec> items = {Text(" A : ", 10, 2, 5), Text(" B : ", 10, 3, 5),
                                      Text(" C : ", 10, 4, 5)};
  // This text is 15 cells wide with its trailing spaces. B has no status, so its turn shows 15
  // blanks, and the one-letter status of C is padded with 14 spaces.
  items[0].status = "Enter A Here   ";
  items[2].status = "C";
  std::vector<std::string> status;
  kit::Form form(rig.ui, items, form_test::Hooked([&](kit::Form&, int) {
                   // Reads columns 12 to 28 at each key: the 15 status cells at 13 to 27 and one
                   // cell on either side, which must still hold the pattern.
                   status.push_back(rig.text(12, 25, 17));
                 }));
  Script(rig, {{key::Tab}, {key::Tab}, {key::Esc}});
  form.run();

  const std::string bar(1, static_cast<char>(177));
  EXPECT_EQ(status, (std::vector<std::string>{bar + "Enter A Here   " + bar,
                                              bar + std::string(15, ' ') + bar,
                                              bar + "C" + std::string(14, ' ') + bar}));
  EXPECT_EQ(rig.text(13, 25, 1), " ") << "the last status is blanked when the form ends";
  // The status changes characters only: its cells keep the colour the bar had before the form ran.
  for (int col = 13; col < 28; ++col) EXPECT_EQ(rig.attr(col, 25), 0x30) << col;
}

TEST(FormNavigation, HelpKeyAsksForTheFocusedItemsHelp) {
  // With helpKey off, F1 must ask for nothing even though a help function is set.
  for (const bool helpKey : {true, false}) {
    SCOPED_TRACE(helpKey);
    Rig rig;
    std::vector<kit::ItemSpec> items = FourItems();
    items[0].helpId = 7;
    items[2].helpId = 8;
    std::vector<int> asked;
    kit::FormOptions options;
    options.helpKey = helpKey;
    options.help = [&](int id) { asked.push_back(id); };
    kit::Form form(rig.ui, items, options);
    Script(rig, {{key::F1}, {key::Tab}, {key::F1}, {key::Esc}});
    form.run();
    // The first F1 asks for 7, the help of A. Tab then skips B, so the second asks for 8, the help
    // of C.
    const std::vector<int> want = helpKey ? std::vector<int>{7, 8} : std::vector<int>{};
    EXPECT_EQ(asked, want);
  }
}

}  // namespace
