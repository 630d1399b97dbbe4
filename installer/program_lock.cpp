/*
 * Takes the lock without waiting and returns its descriptor, which the caller must keep for as
 * long as the lock is needed.
 */
#include "installer/program_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/instance_lock.h"

namespace installer {

std::variant<platform::UniqueFd, ProgramRunning> HoldProgramLock(const std::filesystem::path& dir) {
  // O_NOFOLLOW refuses a link at the lock's name, and O_NONBLOCK keeps the open from waiting on a
  // FIFO there.
  platform::UniqueFd lock(::open((dir / platform::kProgramLockName).c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!lock.ok()) return platform::UniqueFd{};
  if (platform::LockExclusiveNow(lock) == EWOULDBLOCK) return ProgramRunning{};
  return lock;
}

}  // namespace installer
