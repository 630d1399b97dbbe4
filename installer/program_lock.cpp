#include "installer/program_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace installer {

std::variant<platform::UniqueFd, ProgramRunning> HoldProgramLock(const std::filesystem::path& dir) {
  platform::UniqueFd lock(
      ::open((dir / kProgramLockName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!lock.ok()) return platform::UniqueFd{};
  int result;
  do {
    result = ::flock(lock.get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0 && errno == EWOULDBLOCK) return ProgramRunning{};
  return lock;
}

}  // namespace installer
