/*
 * Describes the notes form and runs it in a box. RunRecordForm edits the bytes of state.notes and,
 * on save, gives the edited copy to the lambda, which passes it to the keeper.
 */
#include "forms/forms.h"
#include "forms/record_form.h"
#include "forms/tables.h"
#include "kit/keys.h"
#include "records/small_records.h"

namespace forms {

// Lines 3 and 4 are shown but never take the focus, so they keep what the file held.
FormTable NotesFormTable() {
  FormTable table;
  for (int k = 1; k <= 4; ++k) {
    // Line k sits on row 6 + k, so the four lines take rows 7 to 10.
    kit::ItemSpec line = kit::TextItem("Note Line " + std::to_string(k) + " : ", 25, 6 + k, 45);
    line.active = k <= 2;
    table.push_back({line, Binding{StoreRule::Cut, records::notes::line(k)}});
  }
  table.push_back(
      {kit::ButtonItem(" ~S~ave ", 55, 13, kSaveResult, kit::key::Alt('S')), std::nullopt});
  return table;
}

void RunNotesForm(services::AppState& state) {
  using services::Role;
  const BoxSpec box{.frame = {5, 5, 75, 15},
                    .borderStyle = 4,
                    .border = Role::NotesBox,
                    .inside = Role::NotesBox,
                    .title = Role::NotesTitle,
                    .titleText = "NOTES ENTRY"};
  // state.notes takes the new bytes only after storeNotes has succeeded.
  RunRecordForm(state, box, NotesFormTable(), state.notes.bytes(),
                [&state](std::span<const std::uint8_t> record) {
                  return state.keeper->storeNotes(state, record);
                });
}

}  // namespace forms
