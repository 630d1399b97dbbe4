/*
 * Runs a scrolling list inside a window, with two indexes as its state: the highlighted item and
 * the item on the first row. Each pass of the loop draws, reads one key and then either returns or
 * moves the highlight; the next draw scrolls just enough to keep it in view. Both indexes outlive
 * a run, so running the same list again resumes where it stopped.
 */
#include "kit/pick_list.h"

#include <algorithm>
#include <optional>

#include "kit/hidden_cursor.h"
#include "kit/keys.h"
#include "kit/type_ahead.h"

namespace kit {

class PickList::Run {
 public:
  Run(Ui& ui, PickListSpec layout, std::vector<std::string> items)
      : ui_(ui), layout_(std::move(layout)), items_(std::move(items)), window_(ui, layout_.window) {
    const Rect inside = window_.interior();
    // At least one row and one column, even in a tiny window, so that a page step always moves and
    // the clamp bounds stay in order.
    rows_ = std::max(1, inside.height());
    width_ = std::clamp(layout_.itemWidth, 1, std::max(1, inside.width()));
    col_ = inside.left + std::max(0, (inside.width() - width_) / 2);
    top_ = inside.top;
    // A start past the end falls on the last item. The empty case is split off because size() - 1
    // would wrap round.
    current_ = items_.empty() ? 0 : std::min(layout_.start, items_.size() - 1);
    draw();
  }

  std::size_t run() {
    const HiddenCursor hidden(ui_.screen());
    for (;;) {
      draw();
      const int key = ui_.readKey();
      // Tested before type-ahead, so a printable key set to end the list does so instead of
      // searching.
      if (key == key::Enter || key == key::F10 || key == key::Esc || key == key::CloseClick ||
          (layout_.alsoEndsOn != 0 && key == layout_.alsoEndsOn) ||
          (layout_.orEndsOn != 0 && key == layout_.orEndsOn) ||
          std::find(layout_.endsOnToo.begin(), layout_.endsOnToo.end(), key) !=
              layout_.endsOnToo.end())
        return current_;
      if (typeAhead_.types(key)) {
        if (const auto found =
                typeAhead_.type(static_cast<std::uint8_t>(key), ui_.lastEvent().at, items_))
          current_ = *found;
        else
          ui_.bell();
        continue;
      }
      typeAhead_.forget();
      if (key == key::LeftClick || key == key::DoubleClick) {
        const KeyEvent event = ui_.lastEvent();
        if (window_.hitsCloseMark(event.col, event.row)) {
          // The caller tells how the list ended by the last key, which would otherwise read as an
          // ordinary click.
          ui_.setLastKey(key::CloseClick);
          return current_;
        }
        if (const auto hit = itemAt(event.col, event.row)) {
          current_ = *hit;
          if (key == key::DoubleClick) return current_;
        }
        continue;
      }
      move(key);
    }
  }

 private:
  std::size_t count() const { return items_.size(); }
  std::size_t page() const { return static_cast<std::size_t>(rows_); }

  void move(int key) {
    if (count() == 0) return;
    const std::size_t last = count() - 1;
    switch (key) {
      case key::Up:
        if (current_ > 0) --current_;
        break;
      case key::Down:
        if (current_ < last) ++current_;
        break;
      case key::PageUp:
        // The index is unsigned, so the step is capped at its value: from item 3 with a page of 10
        // it lands on 0.
        current_ -= std::min(current_, page());
        break;
      case key::PageDown:
        current_ = std::min(last, current_ + page());
        break;
      case key::Home:
        current_ = 0;
        break;
      case key::End:
        current_ = last;
        break;
      default:
        break;
    }
  }

  // Maps a screen cell to an item, or to none outside the item column or on blank rows below the
  // last item. With first_ 5 and top_ 4, row 6 is item 7.
  std::optional<std::size_t> itemAt(int col, int row) const {
    if (col < col_ || col >= col_ + width_ || row < top_ || row >= top_ + rows_)
      return std::nullopt;
    const std::size_t index = first_ + static_cast<std::size_t>(row - top_);
    if (index >= count()) return std::nullopt;
    return index;
  }

  void draw() {
    if (current_ < first_) first_ = current_;
    // Puts the highlight on the bottom row: with 10 rows and item 12 current, first_ becomes 3.
    if (current_ >= first_ + page()) first_ = current_ - page() + 1;
    Screen& screen = ui_.screen();
    for (int r = 0; r < rows_; ++r) {
      const std::size_t index = first_ + static_cast<std::size_t>(r);
      std::string text = index < count() ? items_[index] : std::string();
      // Cuts long items and pads short ones, so that every row overwrites what it showed before.
      text.resize(static_cast<std::size_t>(width_), ' ');
      // In an empty list current_ is 0 too, so the count check keeps a blank row from being lit.
      const bool lit = index == current_ && index < count();
      screen.write(col_, top_ + r, text, lit ? layout_.highlightAttr : layout_.window.interiorAttr);
    }
  }

  Ui& ui_;
  const PickListSpec layout_;
  const std::vector<std::string> items_;
  // Must stay declared after layout_, since members are initialised in this order and the window
  // is built from layout_.window.
  Window window_;
  TypeAhead typeAhead_;
  int rows_ = 1, width_ = 1, col_ = 1, top_ = 1;
  std::size_t first_ = 0;  // the item on the first row
  std::size_t current_ = 0;
};

PickList::PickList(Ui& ui, PickListSpec layout, std::vector<std::string> items)
    : run_(std::make_unique<Run>(ui, std::move(layout), std::move(items))) {}
// Defined here because unique_ptr needs the complete Run type to delete it.
PickList::~PickList() = default;

std::size_t PickList::run() {
  return run_->run();
}

std::size_t RunPickList(Ui& ui, const PickListSpec& layout, const std::vector<std::string>& items) {
  return PickList(ui, layout, items).run();
}

}  // namespace kit
