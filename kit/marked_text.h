// Texts with hot-key marks: the characters between a pair of tildes are drawn in the
// hot-key colour and the tildes themselves are not shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/screen.h"

namespace kit {

// Cells the text takes on screen (its length without the tildes).
int MarkedWidth(std::string_view text);
// The text cut to its first `cells` shown characters, marks kept.
std::string CutMarked(std::string_view text, int cells);
// Writes the text from (col, row); returns the column after its last cell.
int WriteMarked(Screen& screen, int col, int row, std::string_view text, std::uint8_t attr,
                std::uint8_t hotAttr);

}  // namespace kit
