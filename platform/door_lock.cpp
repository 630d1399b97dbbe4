#include "platform/door_lock.h"

#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/instance_lock.h"

namespace platform {

namespace {

// The door lock file of `dir` locked `how`, or why not: `cannot` begins the message when
// the file cannot be made (`lockFile` names it) or locked, `busy` is the message when the
// other side holds it.
Outcome<UniqueFd> LockedFile(const std::filesystem::path& dir, int how, const std::string& cannot,
                             std::string_view lockFile, std::string busy) {
  const std::filesystem::path path = dir / kDoorLockName;
  UniqueFd file = OpenLockFile(path);
  if (!file.ok())
    return Failure{cannot + " create " + std::string(lockFile) + " " + path.string() + " (" +
                   std::strerror(errno) + ")."};
  if (const int error = LockNow(file, how); error != 0) {
    if (error == EWOULDBLOCK) return Failure{std::move(busy)};
    return Failure{cannot + " lock " + path.string() + " (" + std::strerror(error) + ")."};
  }
  return file;
}

}  // namespace

Outcome<DoorLock> DoorLock::Share(const std::filesystem::path& dir, std::string_view refusal,
                                  const DoorPrograms& programs) {
  auto file = LockedFile(dir, LOCK_SH, std::string(refusal) + ": it cannot", "its lock file",
                         std::string(programs.writers) + " is changing the data files in " +
                             dir.string() + ". Wait until it has finished, then start again.");
  if (!file) return file.failure();
  return DoorLock(std::move(*file));
}

Outcome<DoorLock> DoorLock::Exclude(const std::filesystem::path& dir, std::string_view holder,
                                    const DoorPrograms& programs) {
  auto file = LockedFile(
      dir, LOCK_EX, std::string(holder) + " cannot start: it cannot", "the lock file",
      std::string(programs.door) + " in " + dir.string() + " (" +
          std::string(programs.doorCommand) + "). Leave it there first, then start again.");
  if (!file) return file.failure();
  return DoorLock(std::move(*file));
}

}  // namespace platform
