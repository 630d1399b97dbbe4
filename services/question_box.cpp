/*
 * Sizes a centred window to its text and two buttons, then runs a form on it until a button or Esc
 * gives the answer. The inner width is settled first, since the frame, the text and the button
 * columns all derive from it. The form's items carry kFirst and kSecond as their ids, which the
 * final loop turns back into an Answer.
 */
#include "services/question_box.h"

#include <algorithm>
#include <cctype>

#include "kit/form.h"
#include "kit/keys.h"
#include "kit/marked_text.h"
#include "kit/window.h"
#include "services/colours.h"

namespace services {

namespace {

constexpr int kFirst = 9;
constexpr int kSecond = 10;
constexpr int kButtonGap = 4;

// The letter between tildes, as the Alt key that presses the button.
int HotKey(std::string_view label) {
  const std::size_t at = label.find('~');
  // A label without a tilde, or with its first tilde at the very end, gets 0. In " ~T~ry" the
  // tilde is at 1 and the letter at 2.
  if (at == std::string_view::npos || at + 1 >= label.size()) return 0;
  return kit::key::Alt(static_cast<char>(std::toupper(static_cast<unsigned char>(label[at + 1]))));
}

}  // namespace

Answer Ask(kit::Ui& ui, const Question& question) {
  const auto& lines = question.lines;
  const int buttonsWidth =
      kit::MarkedWidth(question.first) + kButtonGap + kit::MarkedWidth(question.second);
  int inner = buttonsWidth + 2;
  for (const std::string& line : lines) inner = std::max(inner, static_cast<int>(line.size()));
  // Two columns are kept for the side borders; a line longer than this is cut when it is written.
  inner = std::min(inner, kit::kColumns - 2);
  const int height = static_cast<int>(lines.size()) + 4;
  // With 80 columns and an inner width of 50, left is 15 and the right edge 66, which leaves 14
  // columns on either side.
  const int left = (kit::kColumns - inner - 2) / 2 + 1;
  // A box taller than the screen starts at row 1 rather than above it.
  const int top = std::max(1, (kit::kRows - height) / 2);
  kit::WindowSpec layout;
  layout.frame = {left, top, left + inner + 1, top + height - 1};
  layout.borderStyle = 4;
  const std::uint8_t attr = Attr(ui, Role::AskAgain);
  layout.borderAttr = layout.titleAttr = layout.interiorAttr = attr;
  layout.title = std::string(question.title);
  const kit::Window window(ui, layout);
  for (std::size_t i = 0; i < lines.size(); ++i)
    ui.screen().write(left + 1, top + 1 + static_cast<int>(i),
                      std::string_view(lines[i]).substr(0, static_cast<std::size_t>(inner)), attr);

  const int buttonRow = static_cast<int>(lines.size()) + 1;
  const int firstCol = 1 + (inner - buttonsWidth) / 2;
  const int secondCol = firstCol + kit::MarkedWidth(question.first) + kButtonGap;
  kit::FormOptions options;
  options.originCol = left;
  options.originRow = top;
  kit::Form form(ui,
                 {kit::ButtonItem(std::string(question.first), firstCol, buttonRow, kFirst,
                                  HotKey(question.first)),
                  kit::ButtonItem(std::string(question.second), secondCol, buttonRow, kSecond,
                                  HotKey(question.second))},
                 options);
  for (;;) {
    // A result that is none of the three below runs the form again from the button that has the
    // focus.
    const int answer = form.run(form.focus());
    if (answer == kFirst) return Answer::First;
    if (answer == kSecond) return Answer::Second;
    if (answer == kit::Escaped) return Answer::Escaped;
  }
}

}  // namespace services
