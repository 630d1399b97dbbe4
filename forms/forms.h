// The data-entry commands' forms. Each works on the shared records in place and reports
// how it ended in state.formResult.
#pragma once

#include "shell/app_state.h"

namespace forms {

// The child form on state.currentChild. Sets formResult (9 saved, 3 F10, 4 Esc).
void RunChildForm(shell::AppState& state);
// "Personal Data": on save, stores state.provider as record 0 of the provider file.
void RunProviderForm(shell::AppState& state);
// "NOTES ENTRY": on save, stores state.notes as record 0 of the notes file.
void RunNotesForm(shell::AppState& state);
// The F1 help box for a help id; shows nothing for ids without help.
void ShowFieldHelp(kit::Ui& ui, int helpId);

}  // namespace forms
