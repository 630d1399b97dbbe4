// A window: a box with a border, optional title, close mark and shadow, that saves what
// it covers when shown and puts it back when it goes. Positions inside it count from its
// interior: column 1, row 1 is the first cell inside the border.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/screen.h"
#include "kit/ui.h"

namespace kit {

struct WindowSpec {
  Rect frame;  // the border's outer rectangle, screen positions
  int borderStyle = 1;
  std::uint8_t borderAttr = 0x1F;
  std::uint8_t titleAttr = 0x1F;
  std::uint8_t interiorAttr = 0x1F;
  std::string title;
  bool closeMark = false;  // drawn on the top border; a click on it reads as key 600
  bool shadow = true;      // in the look of Ui::shadow()
  std::string footer{};    // centred on the bottom border: the keys the window takes, say
};

class Window {
 public:
  Window(Ui& ui, WindowSpec layout);  // draws at once
  ~Window();                          // restores what it covered
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const WindowSpec& layout() const { return layout_; }
  // Screen position of interior position (col, row).
  int screenCol(int col) const { return layout_.frame.left + col; }
  int screenRow(int row) const { return layout_.frame.top + row; }
  Rect interior() const;
  // True when a mouse action at this screen position hits the close mark.
  bool hitsCloseMark(int col, int row) const;
  // Screen position of the close mark's centre cell; (0, 0) when the window has none.
  int closeMarkCol() const;
  int closeMarkRow() const;

 private:
  Ui& ui_;
  WindowSpec layout_;
  Rect saved_;
  std::vector<Cell> under_;
};

}  // namespace kit
