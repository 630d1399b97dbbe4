// The medical information window over the child form.
#pragma once

#include "shell/app_state.h"

namespace forms {

// Edits the medical fields of state.currentChild; " Save " copies them at once, Esc (or
// the close mark) and F10 leave the window and change nothing.
void RunMedicalForm(shell::AppState& state);

}  // namespace forms
