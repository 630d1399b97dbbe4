// The medical information window over the child form.
#pragma once

#include "shell/app_state.h"

namespace forms {

// Edits the medical fields of state.currentChild; " Save " copies them at once, Esc (or
// the close mark) sets cancelFlag, F10 changes nothing.
void RunMedicalForm(shell::AppState& state);

}  // namespace forms
