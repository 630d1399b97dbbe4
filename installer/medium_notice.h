// What the panel says in place of its instructions when the installer runs from a folder
// that is not an installation medium: where the medium is.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "installer/dos_path.h"

namespace installer {

// `medium` is the folder the build lays the medium out in; it is named relative to `cwd`
// when it lies below it, as the user would type it.
std::string NotAMediumNotice(const Drives& drives, const std::filesystem::path& medium,
                             const std::filesystem::path& cwd);

}  // namespace installer
