// The 80x25 cell screen: each cell a CP437 character and a PC text attribute (low nibble
// foreground, high nibble background, top bit blink). Positions are 1-based column, row.
// Drawing never touches a terminal; a backend renders the cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/code_page.h"

namespace kit {

constexpr int kColumns = 80;
constexpr int kRows = 25;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

struct Rect {
  int left, top, right, bottom;  // inclusive, 1-based
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

enum class CursorShape { Hidden, Underline, Block };

// Border styles: 1 single, 2 double, 3 single horizontal with double vertical lines,
// 4 double horizontal with single vertical lines.
struct BorderChars {
  std::uint8_t topLeft, top, topRight, side, bottomLeft, bottom, bottomRight, vertical;
};
BorderChars Border(int style);

class Screen {
 public:
  Screen();

  const Cell& at(int col, int row) const;
  // Writes outside the screen are clipped.
  void put(int col, int row, std::uint8_t ch, std::uint8_t attr);
  void write(int col, int row, std::string_view cp437, std::uint8_t attr);
  // Writes characters only, keeping each cell's attribute.
  void writeKeepingColours(int col, int row, std::string_view cp437);
  // Starts at column ((80 - length) div 2) + 1.
  void writeCentred(int row, std::string_view cp437, std::uint8_t attr);
  void fill(Rect r, std::uint8_t ch, std::uint8_t attr);
  // Border in `attr`, optional title centred on the top border in `titleAttr`.
  void box(Rect r, int style, std::uint8_t attr, std::string_view title = {},
           std::uint8_t titleAttr = 0);
  // Shadow to the right of and below r: character `ch` in `attr`.
  void shadow(Rect r, std::uint8_t ch, std::uint8_t attr);

  std::vector<Cell> save(Rect r) const;
  void restore(Rect r, const std::vector<Cell>& cells);

  void setCursor(int col, int row, CursorShape shape);
  int cursorCol() const { return cursorCol_; }
  int cursorRow() const { return cursorRow_; }
  CursorShape cursorShape() const { return cursorShape_; }

  // Text dumps for comparisons: 25 lines of 80 characters as UTF-8, and 25 lines of
  // 80 two-digit hex attributes separated by nothing (160 characters a line).
  std::string textDump() const;
  std::string attrDump() const;

 private:
  std::vector<Cell> cells_;
  int cursorCol_ = 1, cursorRow_ = 1;
  CursorShape cursorShape_ = CursorShape::Underline;
};

}  // namespace kit
