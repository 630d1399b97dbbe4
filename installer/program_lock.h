// The installer takes the installed program's lock for the length of the copy, so that it
// neither replaces a running program nor lets one start half-installed.
#pragma once

#include <filesystem>
#include <variant>

#include "platform/unique_fd.h"

namespace installer {

struct ProgramRunning {};

// The lock held until the result goes (no descriptor when the folder has no lock file yet:
// none is made), or ProgramRunning when a copy of the program holds it.
std::variant<platform::UniqueFd, ProgramRunning> HoldProgramLock(const std::filesystem::path& dir);

}  // namespace installer
