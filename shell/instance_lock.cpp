/*
 * Opens or creates the lock file in the given folder and tries for an exclusive lock, returning
 * either the lock object or the text that tells the user why the program cannot start.
 */
#include "shell/instance_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/program_lock.h"

namespace shell {

std::variant<InstanceLock, std::string> InstanceLock::Acquire(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / platform::kProgramLockName;
  // O_NOFOLLOW refuses a symbolic link in the lock file's place, and O_CLOEXEC closes the
  // descriptor in programs started by exec.
  platform::UniqueFd file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file.ok()) {
    return "BRELO 4 cannot start: it cannot create its lock file " + path.string() + " (" +
           std::strerror(errno) + ").";
  }
  if (const int error = platform::LockExclusiveNow(file); error != 0) {
    // EWOULDBLOCK means that another holder has the lock, which calls for advice rather than the
    // system's error text.
    if (error == EWOULDBLOCK) {
      return "BRELO 4 is already running in " + dir.string() +
             ". Only one copy may work with these files at a time: finish the other copy, "
             "then start again.";
    }
    return "BRELO 4 cannot start: it cannot lock " + path.string() + " (" + std::strerror(error) +
           ").";
  }
  return InstanceLock(std::move(file));
}

}  // namespace shell
