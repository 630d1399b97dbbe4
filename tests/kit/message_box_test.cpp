/*
 * Checks the message box from drawing to closing: its size and place, which input closes it, and
 * what remains afterwards. Input is queued before ShowMessageBox, which returns once a closing key
 * or click is read. What the box looked like is read from the backend's last shown screen, because
 * the Ui's own screen is put back on closing. Text too large for the screen is cut in the box, but
 * the Ui keeps it whole until it is taken.
 */
#include "kit/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/keys.h"
#include "tests/support/golden.h"

namespace {

namespace key = kit::key;

class MessageBoxTest : public testing::Test {
 protected:
  // A patterned background, so that cells drawn by the box stand out.
  MessageBoxTest() : ui(backend) { ui.screen().fill({1, 1, 80, 25}, 219, 0x80); }

  kit::HeadlessBackend backend;
  kit::Ui ui;
};

TEST_F(MessageBoxTest, GeometryTitleLinesAndButton) {
  backend.push(key::Enter);
  kit::ShowMessageBox(ui, "Note", {"Hello", "World"});
  // Width 14 + 2 for the border, height 2 + 4: columns 32 to 47, rows 9 to 14.
  const kit::Screen& shown = backend.shown();
  EXPECT_EQ(shown.at(32, 9).ch, 213);
  EXPECT_EQ(shown.at(47, 9).ch, 184);
  EXPECT_EQ(shown.at(32, 14).ch, 212);
  EXPECT_EQ(shown.at(47, 14).ch, 190);
  EXPECT_EQ(shown.at(32, 11).ch, 179);
  EXPECT_EQ(shown.at(38, 9).ch, 'N');  // the title centred in the top border
  EXPECT_EQ(shown.at(33, 10).ch, 'H');
  EXPECT_EQ(shown.at(33, 11).ch, 'W');
  // Six cells centred in a box of 16 start 5 cells in, at column 37.
  const std::string button = "  OK  ";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown.at(37 + i, 12).ch, button[i]) << i;
  EXPECT_NE(shown.at(39, 12).attr, shown.at(40, 12).attr);  // the O is the hot letter
  EXPECT_EQ(shown.at(33, 13).ch, ' ');
}

TEST_F(MessageBoxTest, PrinterMessageScreen) {
  backend.push(key::Esc);
  kit::ShowMessageBox(ui, " ERROR,ERROR,ERROR,ERROR,ERROR ",
                      {" ", " The program has detected that your printer is not ready ",
                       "  Please check to make sure that your printer is on-line ",
                       " and is connect to LPT1, and has paper in it. Or press The",
                       "               ESC key to abort the Print ", " "});
  testing_support::ExpectGolden("message_box_printer.txt",
                                testing_support::ScreenGoldenText(backend.shown()));
}

TEST_F(MessageBoxTest, ClosingKeysStayTheLastKey) {
  struct Case {
    // The button covers columns 37 to 42, so 42 tests its last cell; keys ignore the position.
    int code, col, row;
  } cases[] = {{key::Enter, 0, 0},
               {'O', 0, 0},
               {'o', 0, 0},
               {key::Esc, 0, 0},
               {key::LeftClick, 39, 12},
               {key::DoubleClick, 42, 12}};
  const kit::Screen before = ui.screen();
  for (const Case& c : cases) {
    kit::HeadlessBackend fresh;
    kit::Ui freshUi(fresh);
    // Starts from the same background as before, so that the comparisons below show whether
    // closing restored it.
    freshUi.screen() = before;
    // Neither this letter nor the click one cell left of the button may close the box, or input
    // would be left pending.
    fresh.push('x');
    fresh.pushClick(key::LeftClick, 36, 12);  // beside the button
    fresh.pushClick(c.code, c.col, c.row);
    kit::ShowMessageBox(freshUi, "Note", {"Hello"});
    // The key stays as it was typed: a small o is not turned into a capital.
    EXPECT_EQ(freshUi.lastKey(), c.code) << c.code;
    EXPECT_EQ(fresh.pending(), 0u) << c.code;
    // The pause on closing is counted by the backend, and it is the same for keys and clicks.
    EXPECT_EQ(fresh.slept(), std::chrono::milliseconds(100)) << c.code;
    EXPECT_EQ(freshUi.screen().textDump(), before.textDump()) << c.code;
    EXPECT_EQ(freshUi.screen().attrDump(), before.attrDump()) << c.code;
  }
}

TEST_F(MessageBoxTest, OtherKeysLeaveItOpen) {
  backend.push('x');
  backend.push(key::F10);
  // The headless backend throws when the script runs out, so the throw proves that the box was
  // still waiting after both keys.
  EXPECT_THROW(kit::ShowMessageBox(ui, "Note", {"Hello"}), kit::ScriptEnded);
}

TEST_F(MessageBoxTest, WideLinesStayOnTheScreen) {
  struct Case {
    std::size_t length;
    // A box is its text plus 2 for the border: 60 gives 62 cells, columns 9 to 70. Lengths 79 and
    // 80 would need more than 80 cells and are held to the full width, while 85 falls back to 76
    // plus 2, columns 1 to 78.
    int left, right;
  } cases[] = {{79, 1, 80}, {80, 1, 80}, {85, 1, 78}, {60, 9, 70}};
  for (const Case& c : cases) {
    kit::HeadlessBackend fresh;
    kit::Ui freshUi(fresh);
    fresh.push(key::Enter);
    kit::ShowMessageBox(freshUi, "T", {std::string(c.length, '#')});
    const kit::Screen& shown = fresh.shown();
    // A box with a single line has its top border on row 10.
    EXPECT_EQ(shown.at(c.left, 10).ch, 213) << c.length;
    EXPECT_EQ(shown.at(c.right, 10).ch, 184) << c.length;
    EXPECT_EQ(shown.at(c.right, 11).ch, 179) << c.length;
  }
}

TEST_F(MessageBoxTest, TextTooLargeForTheScreenIsCutWithAnEllipsisAndKeptWhole) {
  // Makes 42 lines, twice the 21 that fit, and one of them is also far too wide.
  std::vector<std::string> lines{" ", " " + std::string(200, 'w')};
  for (int i = 0; i < 40; ++i) lines.push_back(" line " + std::to_string(i));
  backend.push(key::Enter);
  kit::ShowMessageBox(ui, " ERROR ", lines);
  const kit::Screen& shown = backend.shown();
  const auto inside = [&shown](int row) {
    std::string text;
    for (int col = 2; col <= 77; ++col) text += static_cast<char>(shown.at(col, row).ch);
    // Trailing blanks are cut. For a blank row the search gives npos, which wraps to 0 when 1 is
    // added, so the result is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  // Width over 80 becomes 76 (+2 for the border): columns 1 to 78, rows 1 to 25, with
  // 21 lines inside: the blank, the cut one, lines 0 to 17 and the ellipsis.
  EXPECT_EQ(shown.at(1, 1).ch, 213);
  EXPECT_EQ(shown.at(78, 25).ch, 190);
  // A space, 72 letters and three dots make up the inner width of 76.
  EXPECT_EQ(inside(3), " " + std::string(72, 'w') + "...");
  EXPECT_EQ(inside(21), " line 17");
  EXPECT_EQ(inside(22), " ...");
  // Index 0 is column 2, so 37 is column 39.
  EXPECT_EQ(inside(23).find("OK"), 37u);

  // Taking the texts hands over what the Ui kept, one entry for each cut message.
  const std::vector<std::string> kept = ui.takeCutTexts();
  ASSERT_EQ(kept.size(), 1u);
  // The title comes first, on a line of its own: 7 characters and the line break.
  EXPECT_EQ(kept[0].substr(0, 8), " ERROR \n");
  EXPECT_NE(kept[0].find(std::string(200, 'w') + "\n"), std::string::npos);
  EXPECT_NE(kept[0].find(" line 39"), std::string::npos);
}

TEST_F(MessageBoxTest, TextThatFitsIsNotKept) {
  backend.push(key::Enter);
  // The longest line that fits: 78 and the border of 2 fill the 80 columns exactly.
  kit::ShowMessageBox(ui, "Note", {std::string(78, 'w')});
  EXPECT_TRUE(ui.takeCutTexts().empty());
}

}  // namespace
