/*
 * Draws a fixed box, runs the caller's items in it as a form and returns their texts in item
 * order. Leaving the form gives nothing at all, which differs from finishing it with empty fields.
 */
#include "forms/ask_box.h"

#include "services/colours.h"

namespace forms {

namespace {

// The items' places are counted from this frame's corner, so callers must choose places that fit
// inside it.
constexpr kit::Rect kFrame{12, 9, 68, 15};

}  // namespace

std::optional<std::vector<std::string>> AskInBox(services::AppState& state,
                                                 const std::string& title,
                                                 std::vector<kit::ItemSpec> items,
                                                 const std::vector<std::string>& values) {
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t inside = services::Attr(state.ui, services::Role::ProviderInside);
  screen.fill({kFrame.left + 1, kFrame.top + 1, kFrame.right - 1, kFrame.bottom - 1}, ' ', inside);
  const std::uint8_t border = services::Attr(state.ui, services::Role::ProviderBorder);
  screen.box(kFrame, 2, border, title, border);
  screen.write(kFrame.left + 2, kFrame.bottom - 1, "F10 goes on   Esc leaves", inside);
  kit::FormOptions options;
  options.originCol = kFrame.left;
  options.originRow = kFrame.top;
  kit::Form form(state.ui, std::move(items), options);
  // Stops at the shorter of the two: surplus values are ignored, and items without a value keep
  // their initial content.
  for (std::size_t k = 0; k < values.size() && k < form.size(); ++k) form.setValue(k, values[k]);
  if (form.run() != kit::Finished) return std::nullopt;
  std::vector<std::string> typed;
  for (std::size_t k = 0; k < form.size(); ++k) {
    const std::string& value = form.value(k);
    // Only the spaces at the end are cut; a blank field still yields an empty string, so the
    // result has one text per item.
    const std::size_t end = value.find_last_not_of(' ');
    typed.push_back(end == std::string::npos ? std::string() : value.substr(0, end + 1));
  }
  return typed;
}

}  // namespace forms
