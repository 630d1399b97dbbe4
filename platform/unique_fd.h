#pragma once

#include <unistd.h>

#include <utility>

#include "platform/system_calls.h"

namespace platform {

// The one owner of an open file descriptor: closed when it goes, movable, never copied.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and tells whether the close itself succeeded (0, or -1 with errno set);
  // a write-back error of the last write shows up only here.
  int close() { return fd_ >= 0 ? sys::Close(release()) : 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
