// The medical information window over the child form.
#pragma once

#include "kit/form.h"
#include "services/app_state.h"

namespace forms {

// Edits the medical fields of state.currentChild; " Save " copies them at once, Esc (or
// the close mark) and F10 leave the window and change nothing. True when saved.
// `keyPressed` is the window's key-pressed hook (the child form passes on its age rule).
bool RunMedicalForm(services::AppState& state, kit::FormOptions::KeyPressed keyPressed = {});

}  // namespace forms
