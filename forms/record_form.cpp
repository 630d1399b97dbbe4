#include "forms/record_form.h"

#include <string_view>
#include <vector>

#include "forms/tables.h"
#include "kit/screen.h"
#include "kit/word_wrap.h"
#include "services/services.h"

namespace forms {

namespace {
// On the box's last inside row: unlike the child form, F10 here stores nothing.
constexpr std::string_view kKeyHint = "Alt+S saves    F10 or Esc leaves without saving";
// The longest line a box shows whole, and the width of the lines of a longer reason.
constexpr auto kLongestLine = static_cast<std::size_t>(kit::kColumns - 2);
constexpr std::size_t kReasonWidth = 60;
}  // namespace

void RunRecordForm(services::AppState& state, const BoxSpec& box, const FormTable& table,
                   std::span<std::uint8_t> record, const RecordStore& store) {
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t inside = services::Attr(state.ui, box.inside);
  screen.fill({box.frame.left + 1, box.frame.top + 1, box.frame.right - 1, box.frame.bottom - 1},
              ' ', inside);
  screen.box(box.frame, box.borderStyle, services::Attr(state.ui, box.border), box.titleText,
             services::Attr(state.ui, box.title));
  const int hintCol = box.frame.left + (box.frame.width() - static_cast<int>(kKeyHint.size())) / 2;
  screen.write(hintCol, box.frame.bottom - 1, kKeyHint, inside);

  kit::FormOptions options;
  kit::Form form(state.ui, Items(table), options);
  LoadFields(form, table, record);

  std::size_t focus = 0;
  for (;;) {
    const int result = form.run(focus);
    focus = form.focus();
    if (result == kit::Finished || result == kit::Escaped) return;
    if (result != kSaveResult) continue;
    std::vector<std::uint8_t> saved(record.begin(), record.end());
    StoreFields(form, table, saved);
    if (const platform::Outcome<> save = store(saved); !save) {
      // A reason too long for one line of the box is broken between words.
      std::vector<std::string> lines{" The information could not be saved:"};
      const std::string reason = " " + save.message();
      if (reason.size() <= kLongestLine) {
        lines.push_back(reason);
      } else {
        const auto broken = kit::BoxTextLines(save.message(), kReasonWidth);
        lines.insert(lines.end(), broken.begin(), broken.end());
      }
      lines.push_back(" Nothing was changed.");
      services::ShowProblem(state.ui, lines);
      continue;
    }
    std::copy(saved.begin(), saved.end(), record.begin());
    return;
  }
}

}  // namespace forms
