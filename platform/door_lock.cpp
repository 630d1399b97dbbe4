#include "platform/door_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

// The lock file open, or the errno of the open.
UniqueFd OpenLockFile(const std::filesystem::path& path) {
  return UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
}

int LockNow(const UniqueFd& file, int how) {
  int result;
  do {
    result = ::flock(file.get(), how | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

}  // namespace

Outcome<DoorLock> DoorLock::Share(const std::filesystem::path& dir, std::string_view refusal,
                                  const DoorPrograms& programs) {
  const std::filesystem::path path = dir / kDoorLockName;
  UniqueFd file = OpenLockFile(path);
  if (!file.ok())
    return Failure{std::string(refusal) + ": it cannot create its lock file " + path.string() +
                   " (" + std::strerror(errno) + ")."};
  if (const int error = LockNow(file, LOCK_SH); error != 0) {
    if (error == EWOULDBLOCK)
      return Failure{std::string(programs.writers) + " is changing the data files in " +
                     dir.string() + ". Wait until it has finished, then start again."};
    return Failure{std::string(refusal) + ": it cannot lock " + path.string() + " (" +
                   std::strerror(error) + ")."};
  }
  return DoorLock(std::move(file));
}

Outcome<DoorLock> DoorLock::Exclude(const std::filesystem::path& dir, std::string_view holder,
                                    const DoorPrograms& programs) {
  const std::filesystem::path path = dir / kDoorLockName;
  UniqueFd file = OpenLockFile(path);
  if (!file.ok())
    return Failure{std::string(holder) + " cannot start: it cannot create the lock file " +
                   path.string() + " (" + std::strerror(errno) + ")."};
  if (const int error = LockNow(file, LOCK_EX); error != 0) {
    if (error == EWOULDBLOCK)
      return Failure{std::string(programs.door) + " in " + dir.string() + " (" +
                     std::string(programs.doorCommand) +
                     "). Leave it there first, then start again."};
    return Failure{std::string(holder) + " cannot start: it cannot lock " + path.string() + " (" +
                   std::strerror(error) + ")."};
  }
  return DoorLock(std::move(file));
}

}  // namespace platform
