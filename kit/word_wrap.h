// Breaking a text into lines for a box, a notice or a narrow terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// `text` broken at blanks into lines of at most `width` characters (runs of blanks count
// as one); a word longer than a line (a long folder name) is broken where the line ends.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width);

// The lines of WrapWords, each after a space, as a box shows its text.
std::vector<std::string> BoxTextLines(std::string_view text, std::size_t width);

}  // namespace kit
