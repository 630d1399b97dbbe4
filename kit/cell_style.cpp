#include "kit/cell_style.h"

namespace kit {
namespace {

// PC colour order is black, blue, green, cyan, red, magenta, brown, grey; curses counts
// black, red, green, yellow, blue, magenta, cyan, white.
constexpr int kCursesColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Rough brightness of the eight PC colours, to choose reverse video in black and white.
constexpr int kBrightness[8] = {0, 1, 4, 5, 2, 3, 6, 7};

}  // namespace

CellStyle StyleOf(std::uint8_t attr, Palette palette) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool bright = (fg & 0x08) != 0;
  CellStyle style;
  style.blink = (attr & 0x80) != 0;
  switch (palette) {
    case Palette::Colours16:
      style.fg = kCursesColour[fg & 7] + (bright ? 8 : 0);
      style.bg = kCursesColour[bg];
      break;
    case Palette::Colours8:
      style.fg = kCursesColour[fg & 7];
      style.bg = kCursesColour[bg];
      style.bold = bright;
      break;
    case Palette::Monochrome:
      style.bold = bright;
      style.hidden = !bright && (fg & 7) == bg;
      style.reverse = kBrightness[bg] > kBrightness[fg & 7];
      if (style.hidden) style.bold = style.reverse = style.blink = false;
      break;
  }
  return style;
}

}  // namespace kit
