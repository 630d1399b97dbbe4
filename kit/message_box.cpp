/*
 * Shows lines of text over an OK button and waits until the user closes the box. The frame is
 * measured from the uncut text, the lines are then cut to that frame, and only after that is the
 * window opened and filled. The wait loop ignores whatever is neither a closing key nor a click on
 * the button.
 */
#include "kit/message_box.h"

#include <algorithm>

#include "kit/hidden_cursor.h"
#include "kit/keys.h"
#include "kit/marked_text.h"
#include "kit/window.h"

namespace kit {
namespace {

constexpr std::string_view kButton = "  ~O~K  ";
constexpr std::uint8_t kBoxAttr = 0x70;
constexpr std::uint8_t kButtonAttr = 0x2F;
constexpr std::uint8_t kButtonHotAttr = 0x2E;
// Rows of the frame besides the lines: both borders, the button row and a blank row.
constexpr int kExtraRows = 4;

// A title of 5 characters and two lines, the longer of 30, give an inner width of 30, so the box
// is 32 wide and 6 high, from column 24, row 9 to column 55, row 14.
Rect MessageBoxFrame(std::string_view title, const std::vector<std::string>& lines) {
  int inner = std::max(static_cast<int>(title.size()) + 10, 12);
  for (const std::string& line : lines) inner = std::max(inner, static_cast<int>(line.size()));
  if (inner > 80) inner = 76;
  // Keeps the border on the screen for lines of 79 or 80 characters.
  inner = std::min(inner, kColumns - 2);
  const int width = inner + 2;
  // With 30 lines the height stops at 25 rows, which leaves 21 for text.
  const int height = std::min(static_cast<int>(lines.size()) + kExtraRows, kRows);
  const int left = std::max(1, (kColumns - width) / 2);
  const int top = std::max(1, (kRows - height) / 2);
  return Rect{left, top, left + width - 1, top + height - 1};
}

constexpr std::string_view kEllipsis = "...";

bool ClosesBox(int key) {
  return key == key::Enter || key == 'O' || key == 'o' || key == key::Esc;
}

}  // namespace

std::vector<std::string> FitBoxLines(Ui& ui, std::string_view title, std::vector<std::string> lines,
                                     int width, int rows) {
  // At least three columns, so that subtracting the length of the dots further down cannot wrap
  // below zero.
  const auto columns =
      static_cast<std::size_t>(std::max(width, static_cast<int>(kEllipsis.size())));
  const auto count = static_cast<std::size_t>(std::max(rows, 1));
  // Gathered before anything is shortened, since the kept text must hold the lines in full.
  std::string whole(title);
  bool cut = lines.size() > count;
  for (const std::string& line : lines) {
    whole += "\n" + line;
    cut = cut || line.size() > columns;
  }
  if (!cut) return lines;
  ui.keepCutText(std::move(whole));
  if (lines.size() > count) {
    // The dots take the place of the last line that fits: with five lines and room for three, the
    // first two stay and the third is replaced.
    lines.resize(count);
    lines.back() = " " + std::string(kEllipsis);
  }
  for (std::string& line : lines)
    if (line.size() > columns)
      line = line.substr(0, columns - kEllipsis.size()) + std::string(kEllipsis);
  return lines;
}

void ShowMessageBox(Ui& ui, std::string_view title, const std::vector<std::string>& text) {
  WindowSpec layout;
  layout.frame = MessageBoxFrame(title, text);
  // What fits inside the border, above the button row and a blank row.
  const std::vector<std::string> lines =
      FitBoxLines(ui, title, text, layout.frame.width() - 2, layout.frame.height() - kExtraRows);
  layout.borderStyle = 4;
  layout.borderAttr = layout.titleAttr = layout.interiorAttr = kBoxAttr;
  layout.title = std::string(title);
  // Declared before the window and so destroyed after it, on leaving the function.
  HiddenCursor hidden(ui.screen());
  Window window(ui, layout);
  Screen& screen = ui.screen();
  const Rect inside = window.interior();
  const int shown = static_cast<int>(lines.size());
  for (int i = 0; i < shown; ++i)
    screen.write(inside.left, inside.top + i, lines[static_cast<std::size_t>(i)], kBoxAttr);
  const int buttonWidth = MarkedWidth(kButton);
  const int buttonCol = inside.left + (inside.width() - buttonWidth) / 2;
  // The button stands directly under the last line; the blank row counted in kExtraRows lies below
  // it.
  const int buttonRow = inside.top + shown;
  WriteMarked(screen, buttonCol, buttonRow, kButton, kButtonAttr, kButtonHotAttr);

  for (;;) {
    const int key = ui.readKey();
    if (ClosesBox(key)) break;
    // The event's position is consulted only for clicks; other keys are judged by their code
    // alone.
    const KeyEvent& event = ui.lastEvent();
    if ((key == key::LeftClick || key == key::DoubleClick) && event.row == buttonRow &&
        event.col >= buttonCol && event.col < buttonCol + buttonWidth)
      break;
  }
  ui.pause(std::chrono::milliseconds(100));
}

}  // namespace kit
