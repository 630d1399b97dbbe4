// How a CP437 character shows on a terminal whose locale is not UTF-8: through the
// terminal's line-drawing set where it has the shape, otherwise as a plain ASCII stand-in.
// Only the display changes; the screen and the data keep their CP437 codes.
#pragma once

#include <cstdint>

namespace kit {

struct NarrowGlyph {
  char acs;    // the line-drawing character (VT100 letter) of the shape, 0 when there is none
  char ascii;  // printable ASCII, shown where the terminal has no line-drawing set
};

NarrowGlyph NarrowGlyphOf(std::uint8_t cp437);

}  // namespace kit
