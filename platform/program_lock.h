// The lock the program holds in its working folder while it runs: the program takes it at
// start-up, the installer for the length of its copy into that folder.
#pragma once

#include "platform/unique_fd.h"

namespace platform {

inline constexpr const char* kProgramLockName = "BRELO4.LCK";

// An exclusive lock on the open file, without waiting: 0, or the errno (EWOULDBLOCK when
// another process holds it).
int LockExclusiveNow(const UniqueFd& file);

}  // namespace platform
