// The lock the installed program holds in its folder while it runs ("BRELO4.LCK"). The
// installer takes it for the length of the copy, so that it neither replaces a running
// program nor lets one start half-installed.
#pragma once

#include <filesystem>
#include <variant>

#include "platform/unique_fd.h"

namespace installer {

inline constexpr const char* kProgramLockName = "BRELO4.LCK";

struct ProgramRunning {};

// The lock held until the result goes (no descriptor when the folder has no lock file yet:
// none is made), or ProgramRunning when a copy of the program holds it.
std::variant<platform::UniqueFd, ProgramRunning> HoldProgramLock(const std::filesystem::path& dir);

}  // namespace installer
