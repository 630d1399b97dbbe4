#include "forms/record_form.h"

#include <string_view>
#include <vector>

#include "forms/tables.h"
#include "services/services.h"

namespace forms {

namespace {
// On the box's last inside row: unlike the child form, F10 here stores nothing.
constexpr std::string_view kKeyHint = "Alt+S saves    F10 or Esc leaves without saving";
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
      services::ShowProblem(state.ui, {" The information could not be saved:", " " + save.message(),
                                       " Nothing was changed."});
      continue;
    }
    std::copy(saved.begin(), saved.end(), record.begin());
    return;
  }
}

}  // namespace forms
