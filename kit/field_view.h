// What a form field shows in its cells: the value laid out in the field's width with the
// fill character, picture literals marked, numbers that do not fit plainly marked as cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/form.h"

namespace kit::field {

constexpr std::uint8_t kMoreLeft = 174;   // «: the number goes on to the left
constexpr std::uint8_t kMoreRight = 175;  // »: the number goes on to the right

struct FieldCells {
  std::string text;           // one character per cell
  std::vector<bool> literal;  // cells that show a picture's fixed characters
  std::size_t cursorCell = 0;
};

// Cells of a field. `editing`: the field has the focus and `cursor` is its cursor.
// Numbers are right-aligned when not being edited, left-aligned while edited.
FieldCells ViewField(const ItemSpec& item, std::string_view value, bool editing, std::size_t cursor,
                     std::uint8_t fill);

// Cells a field takes on screen (a picture: the picture's length).
std::size_t CellCount(const ItemSpec& item);

}  // namespace kit::field
