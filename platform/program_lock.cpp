/*
 * Takes an exclusive flock without waiting, retrying only when a signal interrupts the call.
 */
#include "platform/program_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace platform {

// The lock lasts while `file` stays open; closing its last descriptor drops it.
int LockExclusiveNow(const UniqueFd& file) {
  int result;
  do {
    result = ::flock(file.get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

}  // namespace platform
