// Runs the pull-down menu: the bar on row 1, one open pull-down at a time, the
// highlighted entry's message on row 25.
#include "kit/menu.h"

#include <algorithm>
#include <optional>

#include "kit/hidden_cursor.h"
#include "kit/keys.h"
#include "kit/marked_text.h"
#include "kit/window.h"

namespace kit {
namespace {

constexpr int kBarRow = 1;
constexpr int kBarStart = 2;
constexpr int kMessageCol = 11;
constexpr int kMessageRow = 25;
constexpr std::uint8_t kSingleTee[3] = {195, 196, 180};
constexpr std::uint8_t kDoubleTee[3] = {198, 205, 181};

int UpperKey(int key) {
  return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
}

// A hotKey of 0 means none. Only the typed key is raised to upper case, so an entry's letter must
// be stored as a capital to match.
bool HotKeyIs(const MenuEntry& entry, int letter) {
  return entry.hotKey != 0 && static_cast<unsigned char>(entry.hotKey) == UpperKey(letter);
}

// One run of the menu, from the first drawing of the bar to a chosen code. run() loops over draw,
// read and react; react() and its helpers return a code to end the run or nullopt to go on. title_
// and item_ are the highlighted positions, -1 for none, and item_ counts only while pullDown_
// holds a window. The menu and colours are kept by reference and must outlive the run.
class MenuRun {
 public:
  MenuRun(Ui& ui, const MenuModel& menu, std::string_view notice, int barLastCol,
          const MenuColours& colours)
      : ui_(ui),
        menu_(menu),
        colours_(colours),
        barLastCol_(std::min(barLastCol, kColumns)),
        notice_(notice) {
    int col = kBarStart;
    for (const MenuTitle& title : menu_.titles) {
      // A blank either side of the text, all of it before the bar's last column.
      const int room = barLastCol_ - col - 1;
      // A title without room for even one character ends the bar. It and those after it get no
      // column, and since titleCount() counts columns, keys and clicks cannot reach them either.
      if (room < 1) break;
      titleCols_.push_back(col);
      titleTexts_.push_back(CutMarked(title.entry.text, room));
      // "File" at column 2 takes columns 2 to 7 with its blanks, so the next title starts at 8.
      col += MarkedWidth(titleTexts_.back()) + 2;
    }
    barEnd_ = col;
    // Must follow the loop, because nextTitle() searches only the titles that were given a column.
    title_ = nextTitle(-1, +1);
  }

  std::int16_t run() {
    HiddenCursor hidden(ui_.screen());
    Screen& screen = ui_.screen();
    for (int col = barEnd_; col <= kColumns; ++col) screen.writeKeepingColours(col, kBarRow, " ");
    // Optional because 0 is a real result, the one Esc gives, and must differ from "keep running".
    std::optional<std::int16_t> chosen;
    while (!chosen) {
      drawBar();
      showMessage();
      const int key = ui_.readKey();
      // A notice lasts until the first key; after that the entries' own messages show.
      notice_.clear();
      chosen = react(key);
    }
    closePullDown();
    // With no title highlighted, the last drawBar() leaves the bar in its resting colours.
    title_ = -1;
    drawBar();
    eraseMessage();
    return *chosen;
  }

 private:
  const MenuTitle& title(int t) const { return menu_.titles[static_cast<std::size_t>(t)]; }
  // Needs title_ >= 0; itemCount() checks that itself and gives 0 otherwise.
  const std::vector<MenuEntry>& items() const { return title(title_).items; }
  const MenuEntry& item(int i) const { return items()[static_cast<std::size_t>(i)]; }
  int titleCount() const { return static_cast<int>(titleCols_.size()); }
  int itemCount() const { return title_ < 0 ? 0 : static_cast<int>(items().size()); }
  bool pullDownOpen() const { return pullDown_.has_value(); }

  // The next selectable title from `from` in direction `step`, wrapping; -1 when none.
  int nextTitle(int from, int step) const {
    const int n = titleCount();
    for (int k = 1; k <= n; ++k) {
      // The second "+ n" brings a negative remainder back into range: from 0 a step of -1 among 5
      // titles gives -1, then 4. At k = n the search is back at its start, so a lone selectable
      // title finds itself.
      const int t = ((from + step * k) % n + n) % n;
      if (title(t).entry.selectable()) return t;
    }
    return -1;
  }
  int nextItem(int from, int step) const {
    const int n = itemCount();
    for (int k = 1; k <= n; ++k) {
      const int i = ((from + step * k) % n + n) % n;
      if (item(i).selectable()) return i;
    }
    return -1;
  }

  // Accelerators are tested first and so win over any other meaning of the same key, Esc included.
  std::optional<std::int16_t> react(int key) {
    for (const MenuAccelerator& accelerator : menu_.accelerators)
      if (accelerator.key == key) return accelerator.code;
    if (key == key::Esc) return std::int16_t{0};
    if (key == key::LeftClick || key == key::DoubleClick)
      return click(ui_.lastEvent().col, ui_.lastEvent().row);
    if (const char letter = key::AltLetter(key)) return titleByHotKey(letter);
    // Without a highlighted title there is nothing to move from or open, so the keys below are
    // ignored.
    if (title_ < 0) return std::nullopt;
    switch (key) {
      case key::Left:
        // Passing dropped_ on keeps pull-downs opening from title to title once one has been
        // opened.
        return highlightTitle(nextTitle(title_, -1), dropped_);
      case key::Right:
        return highlightTitle(nextTitle(title_, +1), dropped_);
      case key::Home:
        // Starting from -1 makes entry 0 the first one tried; End starts from 0 going back, so the
        // last one is tried first.
        if (pullDownOpen()) return moveItem(nextItem(-1, +1));
        return highlightTitle(nextTitle(-1, +1), dropped_);
      case key::End:
        if (pullDownOpen()) return moveItem(nextItem(0, -1));
        return highlightTitle(nextTitle(0, -1), dropped_);
      case key::Up:
        if (pullDownOpen()) return moveItem(nextItem(item_, -1));
        return std::nullopt;
      case key::Down:
        if (pullDownOpen()) return moveItem(nextItem(item_, +1));
        if (!items().empty()) openPullDown();
        return std::nullopt;
      case key::Enter:
        if (pullDownOpen()) {
          // item_ is -1 when the pull-down has no selectable entry, and Enter then does nothing.
          if (item_ >= 0) return item(item_).code;
          return std::nullopt;
        }
        return openTitle(title_);
      case key::F1:
        if (!pullDownOpen()) ui_.bell();  // the default help hook
        return std::nullopt;
      default:
        break;
    }
    // Only plain character codes can be hot keys. They pick a title while no pull-down is open,
    // and an entry of the open one otherwise.
    if (key <= 0 || key >= 256) return std::nullopt;
    if (!pullDownOpen()) return titleByHotKey(key);
    for (int i = 0; i < itemCount(); ++i)
      if (item(i).selectable() && HotKeyIs(item(i), key)) return item(i).code;
    return std::nullopt;
  }

  std::optional<std::int16_t> titleByHotKey(int letter) {
    for (int t = 0; t < titleCount(); ++t)
      if (title(t).entry.selectable() && HotKeyIs(title(t).entry, letter)) return openTitle(t);
    return std::nullopt;
  }

  // Highlights title t; with `drop`, also opens its pull-down when it has one.
  std::optional<std::int16_t> highlightTitle(int t, bool drop) {
    if (t < 0) return std::nullopt;
    // Needed even when no new pull-down follows, or the old title's box would stay open under a
    // title without entries.
    closePullDown();
    title_ = t;
    dropped_ = drop;
    if (drop && !items().empty()) openPullDown();
    return std::nullopt;
  }

  // Opens title t's pull-down; a title without one is chosen.
  std::optional<std::int16_t> openTitle(int t) {
    // The return value can be dropped, as highlightTitle() never chooses anything. t must be a
    // valid title here, because items() is read next.
    highlightTitle(t, true);
    if (items().empty()) return title(t).entry.code;
    return std::nullopt;
  }

  std::optional<std::int16_t> moveItem(int i) {
    if (i >= 0) {
      item_ = i;
      drawItems();
    }
    return std::nullopt;
  }

  std::optional<std::int16_t> click(int col, int row) {
    if (row == kBarRow) {
      // Going from right to left, the first title starting at or before the click is the one hit:
      // with starts 2, 8 and 14, column 9 fails 14 and matches 8.
      for (int t = titleCount() - 1; t >= 0; --t)
        if (col >= titleCols_[static_cast<std::size_t>(t)]) {
          // The last title has no right neighbour to bound it, so barEnd_ does.
          if (col >= barEnd_ || !title(t).entry.selectable()) return std::nullopt;
          return openTitle(t);
        }
      return std::nullopt;
    }
    if (pullDownOpen()) {
      const Rect inside = pullDown_->interior();
      if (col >= inside.left && col <= inside.right && row >= inside.top && row <= inside.bottom) {
        // Entries stand one per row from the top of the interior, so the row offset is the entry's
        // index.
        const int i = row - inside.top;
        if (i < itemCount() && item(i).selectable()) return item(i).code;
        return std::nullopt;
      }
      // A click on the frame or elsewhere below the bar closes the pull-down, and moving between
      // titles no longer opens one.
      closePullDown();
      dropped_ = false;
    }
    return std::nullopt;
  }

  void openPullDown() {
    closePullDown();
    dropped_ = true;
    int inner = 0;
    // Each text has a blank on either side, and the frame adds 2 more: a longest text of 10 cells
    // makes a box 14 wide.
    for (const MenuEntry& entry : items()) inner = std::max(inner, MarkedWidth(entry.text) + 2);
    const int width = inner + 2;
    int left = titleCols_[static_cast<std::size_t>(title_)];
    // Shifts a box that would pass the right edge: with 80 columns, 14 wide at 70 would end at 83,
    // so it moves to 67. It never starts left of column 1.
    if (left + width - 1 > kColumns) left = std::max(1, kColumns - width + 1);
    WindowSpec layout;
    // With 5 entries the frame runs from row 2 to row 8, leaving rows 3 to 7 for them.
    layout.frame = Rect{left, kBarRow + 1, left + width - 1, kBarRow + 2 + itemCount()};
    layout.borderStyle = 1;
    layout.borderAttr = layout.titleAttr = layout.interiorAttr = colours_.box;
    pullDown_.emplace(ui_, layout);
    // Set only now, because closePullDown() above reset it; drawItems() needs both the window and
    // the highlight.
    item_ = nextItem(-1, +1);
    drawItems();
  }

  void closePullDown() {
    pullDown_.reset();
    // The index refers to the closed pull-down's entries and must not carry over to another title.
    item_ = -1;
  }

  void drawBar() {
    Screen& screen = ui_.screen();
    for (int t = 0; t < titleCount(); ++t) {
      const MenuEntry& entry = title(t).entry;
      const bool lit = t == title_;
      std::uint8_t attr = lit ? colours_.barSelected : colours_.bar;
      std::uint8_t hot = lit ? colours_.barSelectedHot : colours_.barHot;
      // Inactive colours win over the highlight.
      if (entry.inactive) attr = hot = colours_.inactive;
      const int col = titleCols_[static_cast<std::size_t>(t)];
      screen.put(col, kBarRow, ' ', attr);
      const std::string& text = titleTexts_[static_cast<std::size_t>(t)];
      // WriteMarked returns the column after the text, which is where the trailing blank goes.
      screen.put(WriteMarked(screen, col + 1, kBarRow, text, attr, hot), kBarRow, ' ', attr);
    }
  }

  void drawItems() {
    Screen& screen = ui_.screen();
    // Requires an open pull-down; both callers see to that.
    const Rect box = pullDown_->layout().frame;
    for (int i = 0; i < itemCount(); ++i) {
      const MenuEntry& entry = item(i);
      const int row = box.top + 1 + i;
      if (entry.shape == EntryShape::SingleSeparator ||
          entry.shape == EntryShape::DoubleSeparator) {
        const std::uint8_t* tee =
            entry.shape == EntryShape::SingleSeparator ? kSingleTee : kDoubleTee;
        // A separator also overwrites the two border cells of its row, joining the line to the
        // frame.
        screen.put(box.left, row, tee[0], colours_.box);
        for (int col = box.left + 1; col < box.right; ++col)
          screen.put(col, row, tee[1], colours_.box);
        screen.put(box.right, row, tee[2], colours_.box);
        continue;
      }
      const bool lit = i == item_;
      std::uint8_t attr = lit ? colours_.selected : colours_.box;
      std::uint8_t hot = lit ? colours_.selectedHot : colours_.boxHot;
      if (entry.inactive) attr = hot = colours_.inactive;
      // Filling the row between the borders extends the highlight past the text and clears it from
      // the entry that had it before.
      screen.fill(Rect{box.left + 1, row, box.right - 1, row}, ' ', attr);
      WriteMarked(screen, box.left + 2, row, entry.text, attr, hot);
    }
  }

  const MenuEntry* highlighted() const {
    if (pullDownOpen() && item_ >= 0) return &item(item_);
    if (title_ >= 0) return &title(title_).entry;
    return nullptr;
  }

  void showMessage() {
    // The old text goes first, since a shorter one would leave its tail behind.
    eraseMessage();
    const MenuEntry* entry = highlighted();
    const std::string_view text = !notice_.empty() ? std::string_view(notice_)
                                  : entry          ? std::string_view(entry->message)
                                                   : std::string_view();
    ui_.screen().writeKeepingColours(kMessageCol, kMessageRow, text);
    // Remembered so that eraseMessage() blanks exactly as many cells as were written.
    messageLength_ = text.size();
  }

  void eraseMessage() {
    ui_.screen().writeKeepingColours(kMessageCol, kMessageRow, std::string(messageLength_, ' '));
    messageLength_ = 0;
  }

  Ui& ui_;
  const MenuModel& menu_;
  const MenuColours& colours_;
  int barLastCol_;
  std::vector<int> titleCols_;           // of the titles on the bar
  std::vector<std::string> titleTexts_;  // their texts, cut to the bar
  int barEnd_ = kBarStart;
  int title_ = -1;
  bool dropped_ = false;  // pull-downs open as the highlight moves between titles
  int item_ = -1;
  std::size_t messageLength_ = 0;
  std::optional<Window> pullDown_;
  std::string notice_;
};

}  // namespace

std::int16_t RunMenu(Ui& ui, const MenuModel& menu, std::string_view notice, int barLastCol,
                     const MenuColours& colours) {
  // An empty menu returns at once with 0, the same result as Esc.
  if (menu.titles.empty()) return 0;
  return MenuRun(ui, menu, notice, barLastCol, colours).run();
}

}  // namespace kit
