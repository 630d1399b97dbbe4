/*
 * Runs one table of PC attribute bytes through kit::StyleOf and compares the returned style with
 * the expected one field by field. Two small builders keep the rows short: Colours sets colour
 * numbers, bold and blink, while Mono sets only bold, reverse and hidden, so a monochrome row also
 * demands that fg, bg and blink stay at CellStyle's defaults.
 */
#include "kit/cell_style.h"

#include <gtest/gtest.h>

namespace {

using kit::CellStyle;
using kit::Palette;

CellStyle Colours(int fg, int bg, bool bold = false, bool blink = false) {
  CellStyle s;
  s.fg = fg;
  s.bg = bg;
  s.bold = bold;
  s.blink = blink;
  return s;
}

CellStyle Mono(bool bold, bool reverse, bool hidden = false) {
  CellStyle s;
  s.bold = bold;
  s.reverse = reverse;
  s.hidden = hidden;
  return s;
}

TEST(CellStyle, MapsPcAttributesToTerminalLooks) {
  struct Case {
    std::uint8_t attr;
    Palette palette;
    CellStyle expected;
  };
  // The low digit is the foreground, the high digit the background plus the blink bit. 0x1F is 15
  // on 1: fg 15 on bg 4 with sixteen colours, fg 7 with bold with eight.
  const Case cases[] = {
      // PC blue, green, cyan, red, magenta, brown land on the curses numbers 4, 2, 6, 1, 5, 3
      {0x10, Palette::Colours16, Colours(0, 4)},
      {0x21, Palette::Colours16, Colours(4, 2)},
      {0x32, Palette::Colours16, Colours(2, 6)},
      {0x43, Palette::Colours16, Colours(6, 1)},
      {0x54, Palette::Colours16, Colours(1, 5)},
      {0x65, Palette::Colours16, Colours(5, 3)},
      {0x76, Palette::Colours16, Colours(3, 7)},
      {0x1F, Palette::Colours16, Colours(15, 4)},
      {0x1E, Palette::Colours16, Colours(11, 4)},
      {0x1F, Palette::Colours8, Colours(7, 4, true)},
      {0x80, Palette::Colours16, Colours(0, 0, false, true)},
      {0x07, Palette::Monochrome, Mono(false, false)},
      {0x1F, Palette::Monochrome, Mono(true, false)},
      {0x30, Palette::Monochrome, Mono(false, true)},
      {0x70, Palette::Monochrome, Mono(false, true)},
      {0x0F, Palette::Monochrome, Mono(true, false)},
      {0x80, Palette::Monochrome, Mono(false, false, true)},
      {0x11, Palette::Monochrome, Mono(false, false, true)},
  };
  for (const auto& c : cases) {
    // Without the conversion to int a uint8_t would print as a character, not as hex digits.
    SCOPED_TRACE(testing::Message()
                 << std::hex << int{c.attr} << " palette " << static_cast<int>(c.palette));
    const CellStyle got = kit::StyleOf(c.attr, c.palette);
    EXPECT_EQ(got.fg, c.expected.fg);
    EXPECT_EQ(got.bg, c.expected.bg);
    EXPECT_EQ(got.bold, c.expected.bold);
    EXPECT_EQ(got.blink, c.expected.blink);
    EXPECT_EQ(got.reverse, c.expected.reverse);
    EXPECT_EQ(got.hidden, c.expected.hidden);
  }
}

}  // namespace
