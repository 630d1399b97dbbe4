// How a PC text attribute looks on a terminal: colours in the curses numbering, or on a
// black-and-white terminal the nearest of normal, bold and reverse video.
#pragma once

#include <cstdint>

namespace kit {

enum class Palette {
  Monochrome,
  Colours8,   // eight colours; a bright foreground is drawn bold
  Colours16,  // sixteen foreground colours
};

struct CellStyle {
  int fg = 7, bg = 0;  // curses colour numbers; fg 8-15 only with Colours16
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool hidden = false;  // foreground and background alike: show a blank
  bool operator==(const CellStyle&) const = default;
};

CellStyle StyleOf(std::uint8_t attr, Palette palette);

}  // namespace kit
