/*
 * Lays a field's value out as one character per cell and finds the cell the cursor falls in.
 * ViewField picks the layout by kind: pictures through MergePicture, numbers with cut marks, all
 * else as left-aligned text cut at the width. The value is only read, so characters that find no
 * cell are hidden, not lost.
 */
#include "kit/field_view.h"

#include <algorithm>

#include "kit/field_editing.h"

namespace kit {

// Each '#' takes the next character of the value, and a blank or missing one shows the fill: "12
// 4" in "##/##" with fill '_' gives "12/_4".
std::string MergePicture(std::string_view value, std::string_view picture, char fill) {
  std::string out(picture);
  std::size_t next = 0;
  for (char& cell : out) {
    if (cell != '#') continue;
    const bool used = next < value.size() && value[next] != ' ';
    cell = used ? value[next] : fill;
    ++next;
  }
  return out;
}

namespace field {
namespace {

std::string FillAfterText(std::string_view shown, std::size_t cells, char fill) {
  const auto last = shown.find_last_not_of(' ');
  const std::size_t used = last == std::string_view::npos ? 0 : last + 1;
  std::string out(shown.substr(0, used));
  out.resize(cells, fill);
  return out;
}

FieldCells ViewPicture(const ItemSpec& item, std::string_view value, std::size_t cursor,
                       char fill) {
  FieldCells cells;
  cells.text = MergePicture(value, item.picture, fill);
  std::size_t slot = 0;
  // A cursor past the last slot shows on the last one. The cursor counts slots, not cells: in
  // "##/##" cursor 2 is cell 3.
  const std::size_t wanted = std::min(cursor, std::max<std::size_t>(Capacity(item), 1) - 1);
  for (std::size_t i = 0; i < item.picture.size(); ++i) {
    const bool literal = item.picture[i] != '#';
    cells.literal.push_back(literal);
    if (!literal && slot++ == wanted) cells.cursorCell = i;
  }
  return cells;
}

// Numbers too wide for their field are never cut silently: a marker stands on the side
// where the text goes on, and while edited the part around the cursor is shown.
FieldCells ViewNumber(std::string_view value, std::size_t width, bool editing, std::size_t cursor,
                      char fill) {
  FieldCells cells;
  cells.literal.assign(width, false);
  if (!editing) {
    const std::string_view number = TrimBlanks(value);
    if (number.size() <= width) {
      cells.text = std::string(width - number.size(), fill) + std::string(number);
    } else {
      // One cell goes to the marker: "1234567" in width 5 shows it and "4567".
      cells.text = std::string(1, static_cast<char>(kMoreLeft)) +
                   std::string(number.substr(number.size() - (width - 1)));
    }
    return cells;
  }
  if (value.size() <= width) {
    cells.text = FillAfterText(value, width, fill);
    cells.cursorCell = std::min(cursor, width - 1);
    return cells;
  }
  const auto len = static_cast<long>(value.size());
  const auto cols = static_cast<long>(width);
  // Keeps one cell free to the right of the cursor where the text goes on. For "12345678" in width
  // 5, cursor 4 gives offset 1, so 345 shows between two markers with the cursor in cell 3; cursor
  // 8 is held to offset 4, leaving an empty cell behind the last digit.
  const long offset = std::clamp(static_cast<long>(cursor) + 2 - cols, 0L, len + 1 - cols);
  cells.text = FillAfterText(value.substr(static_cast<std::size_t>(offset)), width, fill);
  if (offset > 0) cells.text.front() = static_cast<char>(kMoreLeft);
  if (offset + cols < len) cells.text.back() = static_cast<char>(kMoreRight);
  cells.cursorCell = cursor - static_cast<std::size_t>(offset);
  return cells;
}

}  // namespace

std::size_t CellCount(const ItemSpec& item) {
  if (item.kind == ItemKind::Picture) return item.picture.size();
  return static_cast<std::size_t>(std::max(item.width, 0));
}

FieldCells ViewField(const ItemSpec& item, std::string_view value, bool editing, std::size_t cursor,
                     std::uint8_t fill) {
  const char pad = static_cast<char>(fill);
  if (item.kind == ItemKind::Picture) return ViewPicture(item, value, cursor, pad);
  const std::size_t width = CellCount(item);
  // Leaving here keeps width - 1 below and in ViewNumber from wrapping around.
  if (width == 0) return {};
  if (IsNumeric(item.kind)) return ViewNumber(value, width, editing, cursor, pad);
  FieldCells cells;
  cells.text = FillAfterText(value.substr(0, width), width, pad);
  cells.literal.assign(width, false);
  cells.cursorCell = std::min(cursor, width - 1);
  return cells;
}

}  // namespace field
}  // namespace kit
