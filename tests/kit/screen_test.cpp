/*
 * Draws on an 80 by 25 screen held in memory and reads the cells back, with no terminal involved.
 * Columns and rows count from 1, and rectangles include their right and bottom edges. Cells hold
 * CP437 codes, so the checks turn them into UTF-8 to compare them with glyphs written in the
 * source. A fresh screen is spaces in colour 07, which lets a test tell an untouched cell from a
 * drawn one.
 */
#include "kit/screen.h"

#include <gtest/gtest.h>

namespace {

using kit::Rect;
using kit::Screen;

// Collects the raw CP437 bytes first and converts them together; both end columns are included.
std::string Row(const Screen& s, int row, int from, int to) {
  std::string out;
  for (int col = from; col <= to; ++col) out += static_cast<char>(s.at(col, row).ch);
  return kit::Cp437ToUtf8(out);
}

struct BorderCase {
  int style;
  const char* top;     // corner, line, corner
  const char* side;    // the vertical line
  const char* bottom;  // corner, line, corner
};

TEST(Screen, BorderStylesDrawTheirLines) {
  const BorderCase cases[] = {
      {1, "┌─┐", "│", "└─┘"},
      {2, "╔═╗", "║", "╚═╝"},
      {3, "╓─╖", "║", "╙─╜"},
      {4, "╒═╕", "│", "╘═╛"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    Screen s;
    // Three by three is the smallest box with a cell inside, at 11,6.
    s.box(Rect{10, 5, 12, 7}, c.style, 0x1F);
    EXPECT_EQ(Row(s, 5, 10, 12), c.top);
    EXPECT_EQ(Row(s, 6, 10, 10), c.side);
    EXPECT_EQ(Row(s, 6, 12, 12), c.side);
    EXPECT_EQ(Row(s, 6, 11, 11), " ");  // the inside is left alone
    EXPECT_EQ(Row(s, 7, 10, 12), c.bottom);
    EXPECT_EQ(s.at(10, 5).attr, 0x1F);
  }
}

TEST(Screen, TitleIsCentredOnTheTopBorder) {
  struct Case {
    Rect r;
    const char* title;
    const char* top;
  };
  // The title is centred in the 8 cells between the corners: "ab" leaves 6, three on each side,
  // and "abc" leaves 5, with the odd cell on the right. A title too long for the line is cut so
  // that both corners survive.
  const Case cases[] = {
      {Rect{1, 1, 10, 3}, "ab", "┌───ab───┐"},
      {Rect{1, 1, 10, 3}, "abc", "┌──abc───┐"},
      {Rect{1, 1, 6, 3}, "toolong", "┌tool┐"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Screen s;
    s.box(c.r, 1, 0x1F, c.title, 0x1E);
    EXPECT_EQ(Row(s, 1, c.r.left, c.r.right), c.top);
  }
  Screen s;
  s.box(Rect{1, 1, 10, 3}, 1, 0x1F, "ab", 0x1E);
  // "ab" begins at column 1 + 1 + 3 = 5, where the title colour starts; column 4 is still border.
  EXPECT_EQ(s.at(5, 1).attr, 0x1E);
  EXPECT_EQ(s.at(4, 1).attr, 0x1F);
}

TEST(Screen, ShadowFallsRightAndBelow) {
  Screen s;
  s.shadow(Rect{10, 5, 20, 8}, 177, 0x01);
  // The loop also visits the box itself and a column beyond each side, so shading in the wrong
  // place fails as well as shading that is lacking.
  for (int row = 5; row <= 9; ++row)
    for (int col = 9; col <= 23; ++col) {
      // The right strip is two columns wide and starts one row down; the lower one is a single row
      // and starts two columns in. They meet at columns 21 and 22 of row 9.
      const bool right = (col == 21 || col == 22) && row >= 6 && row <= 9;
      const bool below = row == 9 && col >= 12 && col <= 22;
      const bool shaded = right || below;
      EXPECT_EQ(s.at(col, row).ch, shaded ? 177 : ' ') << col << "," << row;
      EXPECT_EQ(s.at(col, row).attr, shaded ? 0x01 : 0x07) << col << "," << row;
    }
}

TEST(Screen, WritesAreClippedAtTheEdges) {
  Screen s;
  // Text past column 80 is dropped, not wrapped: only "abc" fits. The fill keeps the part of its
  // rectangle on the screen, columns 1 and 2 of row 1.
  s.write(78, 25, "abcdef", 0x1F);
  s.fill(Rect{-5, -5, 2, 1}, 'x', 0x20);
  s.put(0, 0, 'z', 0x20);
  s.put(81, 1, 'z', 0x20);
  EXPECT_EQ(Row(s, 25, 78, 80), "abc");
  EXPECT_EQ(Row(s, 1, 1, 3), "xx ");
  // Reading outside the screen gives a blank cell, so callers need no range check before at().
  EXPECT_EQ(s.at(0, 0).ch, ' ');
}

TEST(Screen, CentredTextStartsAtHalfTheRest) {
  Screen s;
  s.writeCentred(7, "BRELO", 0x1E);  // (80 - 5) div 2 + 1 = 38
  EXPECT_EQ(Row(s, 7, 37, 43), " BRELO ");
  EXPECT_EQ(s.at(38, 7).attr, 0x1E);
}

TEST(Screen, WriteKeepingColoursChangesOnlyCharacters) {
  Screen s;
  s.fill(Rect{1, 1, 80, 1}, ' ', 0x30);
  s.writeKeepingColours(3, 1, "hi");
  EXPECT_EQ(Row(s, 1, 3, 4), "hi");
  EXPECT_EQ(s.at(3, 1).attr, 0x30);
}

TEST(Screen, SaveAndRestoreBringBackTheCells) {
  Screen s;
  s.write(5, 5, "under", 0x4E);
  const Rect r{4, 4, 10, 6};
  const auto saved = s.save(r);
  // Columns 4 to 10 by rows 4 to 6: 7 * 3 = 21 cells. restore must be given the same rectangle
  // that was saved.
  ASSERT_EQ(saved.size(), 21u);
  s.fill(r, 219, 0x70);
  s.restore(r, saved);
  // textDump carries no colours, so the attributes are checked separately below.
  EXPECT_EQ(s.textDump(), [] {
    Screen t;
    t.write(5, 5, "under", 0x4E);
    return t.textDump();
  }());
  EXPECT_EQ(s.at(5, 5).attr, 0x4E);
  EXPECT_EQ(s.at(4, 4).attr, 0x07);
}

TEST(Screen, DumpsShowEveryCell) {
  Screen s;
  s.put(1, 1, 177, 0x30);
  s.put(2, 1, 250, 0x8F);
  s.put(80, 25, 219, 0x01);
  const std::string text = s.textDump();
  const std::string attrs = s.attrDump();
  EXPECT_EQ(text.substr(0, text.find('\n')), "▒·" + std::string(78, ' '));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  // The full block takes three bytes in UTF-8, and the newline makes four.
  EXPECT_EQ(text.substr(text.size() - 4), "█\n");
  // Each row is 80 cells of two hex digits and a newline: 161 bytes.
  ASSERT_EQ(attrs.size(), 25u * 161u);
  EXPECT_EQ(attrs.substr(0, 6), "308F07");
  EXPECT_EQ(attrs.substr(attrs.size() - 3), "01\n");
}

TEST(Cp437, MapsGlyphsBothWays) {
  struct Case {
    std::uint8_t ch;
    char32_t unicode;
  };
  const Case cases[] = {{'A', U'A'}, {176, U'░'}, {177, U'▒'}, {178, U'▓'},
                        {219, U'█'}, {250, U'·'}, {249, U'∙'}, {254, U'■'},
                        {130, U'é'}, {225, U'ß'}, {1, U'☺'},   {127, U'⌂'},
                        {205, U'═'}, {186, U'║'}, {156, U'£'}, {255, U'\u00A0'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.ch});
    EXPECT_EQ(kit::Cp437ToUnicode(c.ch), c.unicode);
    EXPECT_EQ(kit::UnicodeToCp437(c.unicode), c.ch);
  }
  // A character with no CP437 code gives -1, which cannot be mistaken for a code from 0 to 255.
  EXPECT_EQ(kit::UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(kit::Cp437ToUtf8("a\xB1\xFA"), "a▒·");
}

}  // namespace
