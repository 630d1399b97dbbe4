/*
 * Drives the field-help box with scripted keys and compares what was presented with the expected
 * text and position. showsBox queues the closing key, opens the box and tells whether it was drawn
 * and closed, so the tests then look at the last frame the backend received. That frame still
 * holds the box, while the Ui's own screen is already back to what lay beneath it.
 */
#include <gtest/gtest.h>

#include "forms/forms.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

class HelpTest : public FormsTest {
 protected:
  // The help box of `id` as shown while it waits for its closing key.
  bool showsBox(int id) {
    press(key::Enter);
    const int before = backend.presents();
    forms::ShowFieldHelp(ui, id);
    // No key left means the box read the Enter; more presents than before means something was
    // drawn.
    return backend.pending() == 0 && backend.presents() > before;
  }
};

TEST_F(HelpTest, IdsWithHelpShowTheirLinesBetweenBlankOnes) {
  struct Case {
    int id;
    std::vector<std::string> lines;
  } cases[] = {
      {1, {" ", " ENTER THE CHILDS FIRST AND LAST NAME HERE.", " "}},
      {21, {" ", " ENTER THE NAME OF SOMEONE TO CONTACT IN CASE OF EMERGENCY ", " "}},
      {23, {" ", " ENTER THE NAME OF SOMEONE TO CONTACT IN CASE OF EMERGENCY ", " "}},
      {24, {" ", " ENTER THE PHONE NUMBER OF THIS PERSON HERE ", " "}},
      {39, {" ", " THIS INFORMATION IS AUTOMATICLY PROVIDED BY THE PROGRAM", " "}},
      {40,
       {" ", " ENTER THE START DATE OF THE CURRENT BILLING PERIOD",
        " THE DATE FORMAT IS MM/DD/YYYY", " "}},
      {9,
       {" ", "                    ENTER STATE HERE. ",
        " THIS INFORMATION IS NOT NEEDED.  BUT MIGHT BE USED LATER", " "}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(showsBox(c.id)) << c.id;
    const kit::Screen& s = backend.shown();
    // Centred box: the border is two columns wider than its widest line.
    std::size_t width = 16;  // " HELP " + 10
    for (const std::string& l : c.lines) width = std::max(width, l.size());
    // For id 1 the widest line has 43 characters, so left is (80 - 45) / 2 = 17 and top is (25 -
    // 7) / 2 = 9, both rounded down. The text starts one column and one row further in.
    const int left = static_cast<int>((80 - (width + 2)) / 2);
    const int top = static_cast<int>((25 - (c.lines.size() + 4)) / 2);
    EXPECT_EQ(s.at(left, top).ch, 213) << c.id;
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(shownAt(left + 1, top + 1 + static_cast<int>(i), static_cast<int>(width)),
                c.lines[i] + std::string(width - c.lines[i].size(), ' '))
          << c.id << " line " << i;
  }
}

TEST_F(HelpTest, PickUpNamesShareOneBox) {
  ASSERT_TRUE(showsBox(17));
  const std::string first = shownText();
  ASSERT_TRUE(showsBox(19));
  EXPECT_EQ(shownText(), first);
  testing_support::ExpectGolden("forms/help_pick_up.txt", shownGolden());
}

TEST_F(HelpTest, LongestBoxScreen) {
  ASSERT_TRUE(showsBox(25));
  testing_support::ExpectGolden("forms/help_rate_amount.txt", shownGolden());
}

TEST_F(HelpTest, IdsWithoutHelpShowNothing) {
  for (int id : {0, 28, 400, 500, 45, -1, 9999}) {
    const kit::Screen before = ui.screen();
    // The queued key is a probe: a box would take it as its closing key.
    press('x');
    const int presents = backend.presents();
    forms::ShowFieldHelp(ui, id);
    EXPECT_EQ(backend.presents(), presents) << id;
    EXPECT_EQ(backend.pending(), 1u) << id;  // no key was read
    EXPECT_EQ(ui.screen().textDump(), before.textDump()) << id;
    // Takes the unread key out, so that the next id again starts with an empty queue and a count
    // of 1 holds.
    backend.poll(std::chrono::milliseconds(0));
  }
}

TEST_F(HelpTest, BoxGoesAndTheScreenComesBack) {
  const kit::Screen before = ui.screen();
  ASSERT_TRUE(showsBox(2));
  EXPECT_NE(shownText(), before.textDump());
  EXPECT_EQ(ui.screen().textDump(), before.textDump());
  EXPECT_EQ(ui.screen().attrDump(), before.attrDump());
}

}  // namespace
}  // namespace forms_test
