/*
 * Holds the screen as a grid of character and attribute cells in memory and draws text, frames and
 * shadows into it. Columns and rows count from 1, and drawing outside the grid is dropped cell by
 * cell, so callers may pass shapes that hang over an edge. Saving and restoring walk a rectangle
 * in the same order, which lets a covered area be put back. The dumps turn the grid into text.
 */
#include "kit/screen.h"

#include <algorithm>
#include <cstdio>

namespace kit {
namespace {

bool OnScreen(int col, int row) {
  return col >= 1 && col <= kColumns && row >= 1 && row <= kRows;
}

// A rectangle wholly off the screen comes out with its edges crossed, so the loops in fill do not
// run.
Rect Clip(Rect r) {
  return Rect{std::max(r.left, 1), std::max(r.top, 1), std::min(r.right, kColumns),
              std::min(r.bottom, kRows)};
}

// Does no range check, so callers test or clip first. With 80 columns, column 3 of row 2 is cell
// 82.
std::size_t Index(int col, int row) {
  return static_cast<std::size_t>((row - 1) * kColumns + (col - 1));
}

}  // namespace

// A style other than 2, 3 or 4 gets the default set rather than an error.
BorderChars Border(int style) {
  switch (style) {
    case 2:
      return {201, 205, 187, 186, 200, 205, 188, 186};
    case 3:
      return {214, 196, 183, 186, 211, 196, 189, 186};
    case 4:
      return {213, 205, 184, 179, 212, 205, 190, 179};
    default:
      return {218, 196, 191, 179, 192, 196, 217, 179};
  }
}

Screen::Screen() : cells_(static_cast<std::size_t>(kColumns * kRows)) {}

// Off the screen this answers with a shared blank cell, so callers such as save need no bounds
// test.
const Cell& Screen::at(int col, int row) const {
  static const Cell kOutside{};
  return OnScreen(col, row) ? cells_[Index(col, row)] : kOutside;
}

void Screen::put(int col, int row, std::uint8_t ch, std::uint8_t attr) {
  if (OnScreen(col, row)) cells_[Index(col, row)] = Cell{ch, attr};
}

// Text does not wrap: what runs past the right edge is dropped.
void Screen::write(int col, int row, std::string_view cp437, std::uint8_t attr) {
  for (unsigned char c : cp437) put(col++, row, c, attr);
}

void Screen::writeKeepingColours(int col, int row, std::string_view cp437) {
  for (unsigned char c : cp437) {
    if (OnScreen(col, row)) cells_[Index(col, row)].ch = c;
    // Advances for off-screen characters too, so text starting left of column 1 shows its
    // remainder in the right place.
    ++col;
  }
}

void Screen::writeCentred(int row, std::string_view cp437, std::uint8_t attr) {
  // Ten characters start at column 36. Text wider than the screen starts left of column 1 and
  // loses both ends.
  write((kColumns - static_cast<int>(cp437.size())) / 2 + 1, row, cp437, attr);
}

void Screen::fill(Rect r, std::uint8_t ch, std::uint8_t attr) {
  const Rect c = Clip(r);
  for (int row = c.top; row <= c.bottom; ++row)
    for (int col = c.left; col <= c.right; ++col) cells_[Index(col, row)] = Cell{ch, attr};
}

// Draws the border only; the cells inside keep their content. The title goes last because it
// overwrites part of the top edge.
void Screen::box(Rect r, int style, std::uint8_t attr, std::string_view title,
                 std::uint8_t titleAttr) {
  const BorderChars b = Border(style);
  for (int col = r.left + 1; col < r.right; ++col) {
    put(col, r.top, b.top, attr);
    put(col, r.bottom, b.bottom, attr);
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    put(r.left, row, b.side, attr);
    put(r.right, row, b.vertical, attr);
  }
  put(r.left, r.top, b.topLeft, attr);
  put(r.right, r.top, b.topRight, attr);
  put(r.left, r.bottom, b.bottomLeft, attr);
  put(r.right, r.bottom, b.bottomRight, attr);
  if (title.empty()) return;
  // The title stays between the corners; a title too long is cut.
  const int room = std::max(r.width() - 2, 0);
  if (static_cast<int>(title.size()) > room)
    title = title.substr(0, static_cast<std::size_t>(room));
  write(r.left + (r.width() - static_cast<int>(title.size())) / 2, r.top, title, titleAttr);
}

// Two strips that do not overlap: for columns 10 to 20 and rows 5 to 8 they cover columns 21 to 22
// of rows 6 to 9, and columns 12 to 20 of row 9.
void Screen::shadow(Rect r, std::uint8_t ch, std::uint8_t attr) {
  fill(Rect{r.right + 1, r.top + 1, r.right + 2, r.bottom + 1}, ch, attr);
  fill(Rect{r.left + 2, r.bottom + 1, r.right, r.bottom + 1}, ch, attr);
}

// Off-screen positions are stored as blanks, so the cells stay aligned with the rectangle when
// restored.
std::vector<Cell> Screen::save(Rect r) const {
  std::vector<Cell> cells;
  cells.reserve(static_cast<std::size_t>(std::max(r.width(), 0) * std::max(r.height(), 0)));
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) cells.push_back(at(col, row));
  return cells;
}

// Expects the rectangle given to save; another width would shift the rows. Stops early if the
// cells run out.
void Screen::restore(Rect r, const std::vector<Cell>& cells) {
  std::size_t i = 0;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right && i < cells.size(); ++col, ++i)
      put(col, row, cells[i].ch, cells[i].attr);
}

void Screen::setCursor(int col, int row, CursorShape shape) {
  cursorCol_ = col;
  cursorRow_ = row;
  cursorShape_ = shape;
}

std::string Screen::textDump() const {
  std::string out;
  std::string line;
  for (int row = 1; row <= kRows; ++row) {
    line.clear();
    for (int col = 1; col <= kColumns; ++col) line += static_cast<char>(at(col, row).ch);
    out += Cp437ToUtf8(line);
    out += '\n';
  }
  return out;
}

std::string Screen::attrDump() const {
  std::string out;
  out.reserve(static_cast<std::size_t>(kRows * (2 * kColumns + 1)));
  // Two hex digits and the terminating zero; an 8-bit attribute needs no more.
  char hex[3];
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      std::snprintf(hex, sizeof hex, "%02X", at(col, row).attr);
      out += hex;
    }
    out += '\n';
  }
  return out;
}

}  // namespace kit
