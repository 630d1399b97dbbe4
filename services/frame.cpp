/*
 * Paints the fixed parts of the screen as filled rectangles, given as first column, first row,
 * last column and last row, counted from 1.
 */
#include "services/colours.h"
#include "services/services.h"

namespace services {

namespace {
constexpr std::uint8_t kBarChar = 177;
constexpr std::uint8_t kBackgroundChar = 219;
}  // namespace

void DrawFrame(kit::Ui& ui) {
  // The background covers the whole screen, so it must go first: the bars on the first and last
  // rows are drawn over it.
  ui.screen().fill({1, 1, kit::kColumns, kit::kRows}, kBackgroundChar, Attr(ui, Role::Background));
  DrawTopBar(ui, 1, kit::kColumns);
  ui.screen().fill({1, kit::kRows, kit::kColumns, kit::kRows}, kBarChar, Attr(ui, Role::Bar));
}

void DrawTopBar(kit::Ui& ui, int first, int last) {
  ui.screen().fill({first, 1, last, 1}, kBarChar, Attr(ui, Role::Bar));
}

void ClearWorkArea(kit::Ui& ui) {
  ui.screen().fill({1, 2, kit::kColumns, 23}, ' ', Attr(ui, Role::WorkArea));
}

void LeaveScreen(kit::Ui& ui) {
  ui.screen().fill({1, 1, kit::kColumns, kit::kRows}, ' ', Attr(ui, Role::LeftAtExit));
  ui.screen().setCursor(1, 1, kit::CursorShape::Underline);
  ui.refresh();
}

}  // namespace services
