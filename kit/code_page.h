// Code page 437, the characters of the screen's cells and of the data files, as Unicode and
// back. The screen's backends show cells with it; the layers above reach it through
// records/code_page.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// The Unicode code point of a CP437 character, and the UTF-8 text of it.
char32_t Cp437ToUnicode(std::uint8_t ch);
std::string Cp437ToUtf8(std::string_view cp437);
// The CP437 character that shows a Unicode code point, or -1 when there is none.
int UnicodeToCp437(char32_t c);

}  // namespace kit
