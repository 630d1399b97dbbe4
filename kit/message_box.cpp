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

Rect MessageBoxFrame(std::string_view title, const std::vector<std::string>& lines) {
  int inner = std::max(static_cast<int>(title.size()) + 10, 12);
  for (const std::string& line : lines) inner = std::max(inner, static_cast<int>(line.size()));
  if (inner > 80) inner = 76;
  // Keeps the border on the screen for lines of 79 or 80 characters.
  inner = std::min(inner, kColumns - 2);
  const int width = inner + 2;
  const int height = std::min(static_cast<int>(lines.size()) + kExtraRows, kRows);
  const int left = std::max(1, (kColumns - width) / 2);
  const int top = std::max(1, (kRows - height) / 2);
  return Rect{left, top, left + width - 1, top + height - 1};
}

bool ClosesBox(int key) {
  return key == key::Enter || key == 'O' || key == 'o' || key == key::Esc;
}

}  // namespace

void ShowMessageBox(Ui& ui, std::string_view title, const std::vector<std::string>& lines) {
  WindowSpec layout;
  layout.frame = MessageBoxFrame(title, lines);
  layout.borderStyle = 4;
  layout.borderAttr = layout.titleAttr = layout.interiorAttr = kBoxAttr;
  layout.title = std::string(title);
  HiddenCursor hidden(ui.screen());
  Window window(ui, layout);
  Screen& screen = ui.screen();
  const Rect inside = window.interior();
  const int shown = std::min(static_cast<int>(lines.size()), inside.height() - 2);
  for (int i = 0; i < shown; ++i)
    screen.write(inside.left, inside.top + i,
                 std::string_view(lines[static_cast<std::size_t>(i)])
                     .substr(0, static_cast<std::size_t>(inside.width())),
                 kBoxAttr);
  const int buttonWidth = MarkedWidth(kButton);
  const int buttonCol = inside.left + (inside.width() - buttonWidth) / 2;
  const int buttonRow = inside.top + shown;
  WriteMarked(screen, buttonCol, buttonRow, kButton, kButtonAttr, kButtonHotAttr);

  for (;;) {
    const int key = ui.readKey();
    if (ClosesBox(key)) break;
    const KeyEvent& event = ui.lastEvent();
    if ((key == key::LeftClick || key == key::DoubleClick) && event.row == buttonRow &&
        event.col >= buttonCol && event.col < buttonCol + buttonWidth)
      break;
  }
  ui.pause(std::chrono::milliseconds(100));
}

}  // namespace kit
