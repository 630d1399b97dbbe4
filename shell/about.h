// The program's title screen.
#pragma once

#include "kit/ui.h"

namespace shell {

inline constexpr const char* kProgramTitle = "BRELO v4.0 Daycare Management";

// Black screen, a box with the title; returns on Enter, every other key is ignored.
// The caller redraws the frame.
void ShowAbout(kit::Ui& ui);

}  // namespace shell
