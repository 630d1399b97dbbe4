/*
 * Shows a titled box of text lines above a row of buttons, centred on the screen, and waits for an
 * answer. The box is sized from its widest part first, because the window, the cut of the lines
 * and the button columns all depend on that width. A form over the buttons then runs until one is
 * chosen or Esc is pressed, and the caller gets the button's index in its own list, or nothing for
 * Esc.
 */
#include <algorithm>

#include "billing/invoice.h"
#include "kit/form.h"
#include "kit/marked_text.h"
#include "kit/window.h"
#include "services/colours.h"

namespace billing {

namespace {

constexpr int kButtonGap = 4;
constexpr int kFirstButtonResult = 20;

}  // namespace

std::optional<std::size_t> AskInBox(services::AppState& state, std::string_view title,
                                    const std::vector<std::string>& lines,
                                    const std::vector<BoxButton>& buttons) {
  // Gaps stand only between buttons: labels 8 and 6 columns wide need 4 + 14 = 18. With an inner
  // width of 20 they start at columns 2 and 14.
  int buttonsWidth = kButtonGap * (static_cast<int>(buttons.size()) - 1);
  for (const BoxButton& b : buttons) buttonsWidth += kit::MarkedWidth(b.label);
  int inner = std::max(buttonsWidth, static_cast<int>(title.size())) + 2;
  for (const std::string& line : lines) inner = std::max(inner, static_cast<int>(line.size()) + 1);
  // Only the text lines are cut to this limit, so the button row has to fit it by itself.
  inner = std::min(inner, kit::kColumns - 4);
  const int width = inner + 2;
  const int height = static_cast<int>(lines.size()) + 4;
  const int left = (kit::kColumns - width) / 2 + 1;
  const int top = std::max(1, (kit::kRows - height) / 2 + 1);

  kit::WindowSpec layout;
  layout.frame = {left, top, left + width - 1, top + height - 1};
  layout.borderStyle = 4;
  const std::uint8_t attr = services::Attr(state.ui, services::Role::AskAgain);
  layout.borderAttr = layout.titleAttr = layout.interiorAttr = attr;
  layout.title = std::string(title);
  const kit::Window window(state.ui, layout);
  for (std::size_t i = 0; i < lines.size(); ++i)
    state.ui.screen().write(window.screenCol(1), window.screenRow(1 + static_cast<int>(i)),
                            std::string_view(lines[i]).substr(0, static_cast<std::size_t>(inner)),
                            attr);

  const int buttonRow = static_cast<int>(lines.size()) + 2;
  std::vector<kit::ItemSpec> items;
  int col = 1 + (inner - buttonsWidth) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    items.push_back(kit::ButtonItem(buttons[i].label, col, buttonRow,
                                    kFirstButtonResult + static_cast<int>(i), buttons[i].hotKey));
    col += kit::MarkedWidth(buttons[i].label) + kButtonGap;
  }
  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui, items, options);
  // Any other result below 20 runs the form again from the item that had the focus.
  for (;;) {
    const int answer = form.run(form.focus());
    if (answer == kit::Escaped) return std::nullopt;
    if (answer >= kFirstButtonResult) return static_cast<std::size_t>(answer - kFirstButtonResult);
  }
}

}  // namespace billing
