#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system_calls.h"

namespace platform {

namespace {

// The name the holder wrote into the lock file; `anyHolder` when it is not there yet.
std::string HolderOf(int fd, std::string_view anyHolder) {
  char text[80];
  const ssize_t n = ::pread(fd, text, sizeof text, 0);
  std::string holder(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  holder = holder.substr(0, holder.find('\n'));
  return holder.empty() ? std::string(anyHolder) : holder;
}

// Only a courtesy for the message of the one refused: the lock holds without it. The line is
// written over the last holder's before the rest is cut, so that a file that already says
// the same costs no freeing and allocating of its block.
void WriteHolder(int fd, std::string_view holder) {
  const std::string line = std::string(holder) + "\n";
  const ssize_t n = ::pwrite(fd, line.data(), line.size(), 0);
  const bool whole = n == static_cast<ssize_t>(line.size());
  [[maybe_unused]] const int cut = ::ftruncate(fd, whole ? n : 0);
}

}  // namespace

UniqueFd OpenLockFile(const std::filesystem::path& path) {
  return UniqueFd(sys::Open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
}

int LockNow(const UniqueFd& file, int how) {
  int result;
  do {
    result = sys::Flock(file.get(), how | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

int LockExclusiveNow(const UniqueFd& file) {
  return LockNow(file, LOCK_EX);
}

Outcome<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& dir,
                                            std::string_view holder, std::string_view anyHolder) {
  const std::string who(holder);
  const std::filesystem::path path = dir / kProgramLockName;
  UniqueFd file = OpenLockFile(path);
  if (!file.ok()) {
    return Failure{who + " cannot start: it cannot create its lock file " + path.string() + " (" +
                   std::strerror(errno) + ")."};
  }
  if (const int error = LockExclusiveNow(file); error != 0) {
    if (error == EWOULDBLOCK) {
      const std::string other = HolderOf(file.get(), anyHolder);
      return Failure{other + " is already running in " + dir.string() +
                     ". Only one program at a time may work with these files: finish " + other +
                     ", then start again."};
    }
    return Failure{who + " cannot start: it cannot lock " + path.string() + " (" +
                   std::strerror(error) + ")."};
  }
  WriteHolder(file.get(), holder);
  return InstanceLock(std::move(file));
}

}  // namespace platform
