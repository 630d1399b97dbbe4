// One run of the installer on a kit screen: the panel, the destination form, the
// installation when INSTALL is pressed, the closing line and the wait for Enter.
#pragma once

#include <filesystem>

#include "installer/dos_path.h"
#include "kit/ui.h"

namespace installer {

inline constexpr std::string_view kDefaultDestination = "C:\\BRELO";
inline constexpr int kInstallResult = 9;

// `medium` is the folder the build lays the installation medium out in, named to the user
// when the installer runs from elsewhere. Returns the exit code (0).
int RunInstaller(kit::Ui& ui, const Drives& drives, const std::filesystem::path& medium);

}  // namespace installer
