// One run of the installer on a kit screen: the panel, the destination form, the
// installation when INSTALL is pressed, the closing line and the wait for Enter.
#pragma once

#include "installer/dos_path.h"
#include "kit/ui.h"

namespace installer {

inline constexpr std::string_view kDefaultDestination = "C:\\BRELO";
inline constexpr int kInstallResult = 9;

// Returns the exit code (0).
int RunInstaller(kit::Ui& ui, const Drives& drives);

}  // namespace installer
