#include <algorithm>

#include "kit/form.h"
#include "kit/keys.h"
#include "kit/marked_text.h"
#include "kit/window.h"
#include "services/colours.h"
#include "services/services.h"

namespace services {

namespace {

constexpr int kTryAgain = 9;
constexpr int kLeaveWithout = 10;
constexpr std::string_view kTryAgainLabel = " ~T~ry the save again ";
constexpr std::string_view kLeaveLabel = " ~L~eave without it ";
constexpr int kButtonGap = 4;

int ButtonsWidth() {
  return kit::MarkedWidth(kTryAgainLabel) + kButtonGap + kit::MarkedWidth(kLeaveLabel);
}

std::vector<std::string> QuestionLines(const AppState& state, UnsavedMoment moment, bool retried) {
  std::vector<std::string> lines{
      " ", retried ? " The save was tried again and failed once more: "
                   : " The last change to the children's records is not on disk: "};
  const std::vector<std::string> reason = BoxLines(state.unsavedChildren->message);
  lines.insert(lines.end(), reason.begin() + 1, reason.end());
  lines.push_back(moment == UnsavedMoment::AtExit
                      ? " Leave without it: BRELO ends and the change is lost. "
                      : " Leave without it: the change is undone and BRELO goes on. ");
  lines.push_back(" Esc: back to the menu, the change kept for now. ");
  lines.push_back(" ");
  return lines;
}

// The lines in a centred box with the two buttons below them; the button pressed, or
// Escaped.
int Ask(kit::Ui& ui, const std::vector<std::string>& lines) {
  int inner = ButtonsWidth() + 2;
  for (const std::string& line : lines) inner = std::max(inner, static_cast<int>(line.size()));
  inner = std::min(inner, kit::kColumns - 2);
  const int height = static_cast<int>(lines.size()) + 4;
  const int left = (kit::kColumns - inner - 2) / 2 + 1;
  const int top = std::max(1, (kit::kRows - height) / 2);
  kit::WindowSpec layout;
  layout.frame = {left, top, left + inner + 1, top + height - 1};
  layout.borderStyle = 4;
  const std::uint8_t attr = Attr(ui, Role::AskAgain);
  layout.borderAttr = layout.titleAttr = layout.interiorAttr = attr;
  layout.title = " NOT SAVED ";
  const kit::Window window(ui, layout);
  for (std::size_t i = 0; i < lines.size(); ++i)
    ui.screen().write(left + 1, top + 1 + static_cast<int>(i),
                      std::string_view(lines[i]).substr(0, static_cast<std::size_t>(inner)), attr);

  const int buttonRow = static_cast<int>(lines.size()) + 1;
  const int firstCol = 1 + (inner - ButtonsWidth()) / 2;
  const int secondCol = firstCol + kit::MarkedWidth(kTryAgainLabel) + kButtonGap;
  kit::FormOptions options;
  options.originCol = left;
  options.originRow = top;
  kit::Form form(ui,
                 {kit::ButtonItem(std::string(kTryAgainLabel), firstCol, buttonRow, kTryAgain,
                                  kit::key::Alt('T')),
                  kit::ButtonItem(std::string(kLeaveLabel), secondCol, buttonRow, kLeaveWithout,
                                  kit::key::Alt('L'))},
                 options);
  for (;;) {
    const int answer = form.run(form.focus());
    if (answer == kTryAgain || answer == kLeaveWithout || answer == kit::Escaped) return answer;
  }
}

}  // namespace

Settlement SettleUnsavedChildren(AppState& state, UnsavedMoment moment) {
  bool retried = false;
  while (state.unsavedChildren) {
    AlertBeep(state.ui);
    const int answer = Ask(state.ui, QuestionLines(state, moment, retried));
    if (answer == kit::Escaped) return Settlement::Kept;
    if (answer == kLeaveWithout) {
      if (moment == UnsavedMoment::BeforeChange)
        state.childFile.loadRoster(state.roster, state.currentChild);
      state.unsavedChildren.reset();
      return Settlement::GivenUp;
    }
    SaveRoster(state);
    retried = true;
  }
  return Settlement::OnDisk;
}

}  // namespace services
