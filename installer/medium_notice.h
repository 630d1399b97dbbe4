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

// `text` broken at blanks into lines of at most `width` characters; a word longer than a
// line (a long folder name) is broken where the line ends.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width);

}  // namespace installer
