#include "kit/window.h"

namespace kit {
namespace {

// The close mark "[■]" stands on the top border from the third column of the frame.
constexpr int kMarkOffset = 2;
constexpr std::string_view kMark = "[\xFE]";
constexpr int kMarkMinWidth = kMarkOffset + static_cast<int>(kMark.size()) + 2;

bool HasMark(const WindowSpec& layout) {
  return layout.closeMark && layout.frame.width() >= kMarkMinWidth;
}

}  // namespace

Window::Window(Ui& ui, WindowSpec layout) : ui_(ui), layout_(std::move(layout)) {
  const Rect& f = layout_.frame;
  // The shadow reaches two columns right of and one row below the frame.
  saved_ = layout_.shadow ? Rect{f.left, f.top, f.right + 2, f.bottom + 1} : f;
  Screen& screen = ui_.screen();
  under_ = screen.save(saved_);
  if (layout_.shadow) screen.shadow(f, ui_.shadow().ch, ui_.shadow().attr);
  screen.fill(interior(), ' ', layout_.interiorAttr);
  screen.box(f, layout_.borderStyle, layout_.borderAttr, layout_.title, layout_.titleAttr);
  if (HasMark(layout_)) screen.write(f.left + kMarkOffset, f.top, kMark, layout_.borderAttr);
}

Window::~Window() {
  ui_.screen().restore(saved_, under_);
}

Rect Window::interior() const {
  const Rect& f = layout_.frame;
  return Rect{f.left + 1, f.top + 1, f.right - 1, f.bottom - 1};
}

bool Window::hitsCloseMark(int col, int row) const {
  if (!HasMark(layout_) || row != layout_.frame.top) return false;
  const int first = layout_.frame.left + kMarkOffset;
  return col >= first && col < first + static_cast<int>(kMark.size());
}

int Window::closeMarkCol() const {
  return HasMark(layout_) ? layout_.frame.left + kMarkOffset + 1 : 0;
}

int Window::closeMarkRow() const {
  return HasMark(layout_) ? layout_.frame.top : 0;
}

}  // namespace kit
