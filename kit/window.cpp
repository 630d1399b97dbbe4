#include "kit/window.h"

#include <algorithm>

namespace kit {
namespace {

// The close mark "[■]" stands on the top border from the third column of the frame.
constexpr int kMarkOffset = 2;
constexpr std::string_view kMark = "[\xFE]";
constexpr int kMarkMinWidth = kMarkOffset + static_cast<int>(kMark.size()) + 2;

bool HasMark(const WindowSpec& layout) {
  return layout.closeMark && layout.frame.width() >= kMarkMinWidth;
}

// The title is centred on the top border as a box draws it, but starts no further left
// than one border cell after the close mark and is cut at the right corner, so that a
// long title (a day care's name padded to its full width) never runs under the mark.
void WriteTitleBesideMark(Screen& screen, const WindowSpec& layout) {
  const Rect& f = layout.frame;
  std::string_view title = layout.title;
  const int room = std::max(f.width() - 2, 0);
  if (static_cast<int>(title.size()) > room)
    title = title.substr(0, static_cast<std::size_t>(room));
  const int clear = f.left + kMarkOffset + static_cast<int>(kMark.size()) + 1;
  const int start = std::max(f.left + (f.width() - static_cast<int>(title.size())) / 2, clear);
  const int fits = std::max(f.right - start, 0);
  if (static_cast<int>(title.size()) > fits)
    title = title.substr(0, static_cast<std::size_t>(fits));
  screen.write(start, f.top, title, layout.titleAttr);
}

void WriteFooter(Screen& screen, const WindowSpec& layout) {
  const Rect& f = layout.frame;
  std::string_view footer = layout.footer;
  footer = footer.substr(0, static_cast<std::size_t>(std::max(f.width() - 2, 0)));
  screen.write(f.left + (f.width() - static_cast<int>(footer.size())) / 2, f.bottom, footer,
               layout.titleAttr);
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
  if (!HasMark(layout_)) {
    screen.box(f, layout_.borderStyle, layout_.borderAttr, layout_.title, layout_.titleAttr);
  } else {
    screen.box(f, layout_.borderStyle, layout_.borderAttr, {}, layout_.titleAttr);
    screen.write(f.left + kMarkOffset, f.top, kMark, layout_.borderAttr);
    WriteTitleBesideMark(screen, layout_);
  }
  if (!layout_.footer.empty()) WriteFooter(screen, layout_);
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
