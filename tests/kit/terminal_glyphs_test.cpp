/*
 * Checks the substitutes for CP437 codes on terminals that cannot show the glyphs: a line-drawing
 * letter where there is one, and an ASCII character in every case. The first test sweeps all 256
 * codes for general rules, the second pins chosen shapes.
 */
#include "kit/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kit {
namespace {

TEST(NarrowGlyphs, EveryCodeHasAPrintableStandInAndPlainAsciiStaysItself) {
  constexpr std::string_view kVt100LineDrawing = "`afgjklmnqtuvwxyz{|}~0+,-.";
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    const NarrowGlyph glyph = NarrowGlyphOf(static_cast<std::uint8_t>(c));
    EXPECT_GE(glyph.ascii, 0x20);
    EXPECT_LT(glyph.ascii, 0x7F);
    // Zero in acs means that the code has no line-drawing letter and ascii is all there is.
    if (glyph.acs != 0) {
      EXPECT_NE(kVt100LineDrawing.find(glyph.acs), std::string_view::npos);
    }
    if (c >= 0x20 && c < 0x7F) {
      EXPECT_EQ(glyph.ascii, static_cast<char>(c));
    }
  }
}

TEST(NarrowGlyphs, LinesShadesAndLettersTakeTheirNearestShape) {
  struct Case {
    std::uint8_t cp437;
    char acs, ascii;
  };
  // Double and mixed corners share the letter of the single one, but a double line keeps '=' in
  // ASCII against '-' for a single. Accented letters lose their accent: 0x82 becomes 'e'.
  const Case cases[] = {
      {0xDA, 'l', '+'}, {0xC9, 'l', '+'}, {0xD5, 'l', '+'}, {0xBF, 'k', '+'},  // top corners
      {0xC0, 'm', '+'}, {0xBC, 'j', '+'}, {0xC4, 'q', '-'}, {0xCD, 'q', '='},  // lines
      {0xB3, 'x', '|'}, {0xBA, 'x', '|'}, {0xC5, 'n', '+'}, {0xC3, 't', '+'},  //
      {0xB1, 'a', '#'}, {0xB0, 'a', '#'}, {0xDB, '0', '#'}, {0xDF, 0, '#'},    // shades, blocks
      {0xFA, '~', '.'}, {0xF8, 'f', 'o'}, {0x82, 0, 'e'},   {0x99, 0, 'O'},  // field fill, letters
      {0x00, 0, ' '},   {0x7F, 0, '^'},   {0xFF, 0, ' '},   {'A', 0, 'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cp437));
    const NarrowGlyph glyph = NarrowGlyphOf(c.cp437);
    EXPECT_EQ(glyph.acs, c.acs);
    EXPECT_EQ(glyph.ascii, c.ascii);
  }
}

}  // namespace
}  // namespace kit
