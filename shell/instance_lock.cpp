#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace shell {

std::variant<InstanceLock, std::string> InstanceLock::Acquire(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kLockFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return "BRELO 4 cannot start: it cannot create its lock file " + path.string() + " (" +
           std::strerror(errno) + ").";
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      return "BRELO 4 is already running in " + dir.string() +
             ". Only one copy may work with these files at a time: finish the other copy, "
             "then start again.";
    }
    return "BRELO 4 cannot start: it cannot lock " + path.string() + " (" + std::strerror(error) +
           ").";
  }
  return InstanceLock(fd);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace shell
