#include "kit/terminal_glyphs.h"

#include <array>
#include <string_view>
#include <utility>

namespace kit {
namespace {

// Stand-ins for the codes 0x00 to 0x1F and 0x80 to 0xFF, sixteen a line: the letter without
// its accent, the nearest sign, '+' '-' '|' '=' for lines and '#' for shades and blocks.
constexpr std::string_view kControlStandIns = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
constexpr std::string_view kHighStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(kControlStandIns.size() == 0x20 && kHighStandIns.size() == 0x80);

// The shapes the line-drawing set has; double lines take the single line of the same place.
constexpr std::pair<std::uint8_t, char> kLineDrawing[] = {
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'},
    {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'},
    {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'},
    {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'},
    {0xDA, 'l'}, {0xDB, '0'}, {0x9C, '}'}, {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'},
    {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'}, {0x07, '~'}, {0x04, '`'}, {0x10, '+'}, {0x11, ','},
    {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0x1E, '-'}, {0x1F, '.'},
};

constexpr std::array<NarrowGlyph, 256> MakeTable() {
  std::array<NarrowGlyph, 256> table{};
  for (int c = 0; c < 256; ++c) {
    char ascii = static_cast<char>(c);
    if (c < 0x20) ascii = kControlStandIns[static_cast<std::size_t>(c)];
    if (c == 0x7F) ascii = '^';
    if (c >= 0x80) ascii = kHighStandIns[static_cast<std::size_t>(c - 0x80)];
    table[static_cast<std::size_t>(c)] = {0, ascii};
  }
  for (const auto& [code, acs] : kLineDrawing) table[code].acs = acs;
  return table;
}

constexpr std::array<NarrowGlyph, 256> kNarrowGlyphs = MakeTable();

}  // namespace

NarrowGlyph NarrowGlyphOf(std::uint8_t cp437) {
  return kNarrowGlyphs[cp437];
}

}  // namespace kit
