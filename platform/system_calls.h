// The system calls of the paths that write a data folder, each a thin wrapper around the
// call itself. A test arms a fault (SystemFault) that makes the N-th of these calls fail
// with an errno, or end the process there, so that every step of a change can be tried
// failing. While none is armed, each wrapper costs one load and a branch.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>

namespace platform::sys {

enum class Call : std::uint8_t {
  Open,
  Read,
  Write,
  Fsync,
  Rename,
  Unlink,
  Truncate,
  Stat,
  Access,
  Mkdir,
  Chmod,
  Lock,
  Close,
};
const char* CallName(Call call);
// Whether the call may change what the files show another process: make, write, rename or
// remove one (a flush changes nothing another process reads).
bool ChangesFiles(Call call);

// What an armed fault does. Counting starts when it is armed.
struct Fault {
  std::uint64_t at = 0;        // the call that fails, counted from 1; 0 only counts the calls
  int error = EIO;             // the errno it fails with
  bool endProcess = false;     // instead, the process ends there (_exit(kEndedByFault))
  std::optional<Call> only;    // when set, only calls of this kind are counted
  bool changesOnly = false;    // only calls that may change what the files show are counted
  bool onward = false;         // every call after that one fails too, as on a disk gone bad
  std::uint64_t calls = 0;     // the calls counted so far
  std::optional<Call> failed;  // the first call that was made to fail

  // The n-th call (of the kind `only`, when given) fails with `error`.
  static Fault Failing(std::uint64_t n, int error = EIO, std::optional<Call> only = {}) {
    Fault f;
    f.at = n;
    f.error = error;
    f.only = only;
    return f;
  }
  // The process ends at the n-th call, before the call is made. Ending it before any other
  // call than one that changes the files leaves what ending it before the next such call
  // leaves: with `changesOnly` only those are counted.
  static Fault Ending(std::uint64_t n, bool changesOnly = false) {
    Fault f;
    f.at = n;
    f.endProcess = true;
    f.changesOnly = changesOnly;
    return f;
  }
};
inline constexpr int kEndedByFault = 86;

namespace detail {
extern std::atomic<Fault*> armed;
// Counts the call; true (errno set) when it is the one to fail. Ends the process instead
// when the fault says so.
bool Strike(Call call);
inline bool Fails(Call call) {
  Fault* fault = armed.load(std::memory_order_relaxed);
  return fault != nullptr && Strike(call);
}
}  // namespace detail

// Arms `fault` for the life of this object; for tests, one at a time, on one thread.
class SystemFault {
 public:
  explicit SystemFault(Fault& fault) { detail::armed.store(&fault); }
  ~SystemFault() { detail::armed.store(nullptr); }
  SystemFault(const SystemFault&) = delete;
  SystemFault& operator=(const SystemFault&) = delete;
};

inline int Open(const char* path, int flags, mode_t mode = 0) {
  return detail::Fails(Call::Open) ? -1 : ::open(path, flags, mode);
}
inline ssize_t Read(int fd, void* data, std::size_t size) {
  return detail::Fails(Call::Read) ? -1 : ::read(fd, data, size);
}
inline ssize_t Pread(int fd, void* data, std::size_t size, off_t at) {
  return detail::Fails(Call::Read) ? -1 : ::pread(fd, data, size, at);
}
inline ssize_t Write(int fd, const void* data, std::size_t size) {
  return detail::Fails(Call::Write) ? -1 : ::write(fd, data, size);
}
inline ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t at) {
  return detail::Fails(Call::Write) ? -1 : ::pwrite(fd, data, size, at);
}
inline ssize_t Writev(int fd, const iovec* pieces, int count) {
  return detail::Fails(Call::Write) ? -1 : ::writev(fd, pieces, count);
}
inline int Fsync(int fd) {
  return detail::Fails(Call::Fsync) ? -1 : ::fsync(fd);
}
inline int Rename(const char* from, const char* to) {
  return detail::Fails(Call::Rename) ? -1 : ::rename(from, to);
}
inline int Unlink(const char* path) {
  return detail::Fails(Call::Unlink) ? -1 : ::unlink(path);
}
inline int Ftruncate(int fd, off_t size) {
  return detail::Fails(Call::Truncate) ? -1 : ::ftruncate(fd, size);
}
inline int Stat(const char* path, struct stat* info) {
  return detail::Fails(Call::Stat) ? -1 : ::stat(path, info);
}
inline int Lstat(const char* path, struct stat* info) {
  return detail::Fails(Call::Stat) ? -1 : ::lstat(path, info);
}
inline int Fstat(int fd, struct stat* info) {
  return detail::Fails(Call::Stat) ? -1 : ::fstat(fd, info);
}
inline int Access(const char* path, int mode) {
  return detail::Fails(Call::Access) ? -1 : ::access(path, mode);
}
inline int Mkdir(const char* path, mode_t mode) {
  return detail::Fails(Call::Mkdir) ? -1 : ::mkdir(path, mode);
}
inline int Fchmod(int fd, mode_t mode) {
  return detail::Fails(Call::Chmod) ? -1 : ::fchmod(fd, mode);
}
inline int Flock(int fd, int operation) {
  return detail::Fails(Call::Lock) ? -1 : ::flock(fd, operation);
}
// A close that fails has still let the descriptor go, as the system's does.
inline int Close(int fd) {
  if (detail::Fails(Call::Close)) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  return ::close(fd);
}

}  // namespace platform::sys
