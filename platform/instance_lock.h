// One program per working directory: an exclusive lock on "BRELO4.LCK", taken before any
// data file is touched and held until the program ends. Every program that changes the
// folder takes the same lock, and the installer holds it while it copies; the holder writes
// its name into the file, so that the one refused can say who has the folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "platform/unique_fd.h"

namespace platform {

inline constexpr const char* kProgramLockName = "BRELO4.LCK";

// The lock file at the path, opened for reading and writing and made when missing (never
// through a symbolic link); not ok(), with errno telling why, when it cannot be.
UniqueFd OpenLockFile(const std::filesystem::path& path);

// A lock on the open file, LOCK_SH or LOCK_EX as `how` says, without waiting: 0, or the
// errno (EWOULDBLOCK when another process holds it in a way that excludes this one).
int LockNow(const UniqueFd& file, int how);

// LockNow(file, LOCK_EX).
int LockExclusiveNow(const UniqueFd& file);

class InstanceLock {
 public:
  // The lock, or the message that tells the user why `holder` cannot work here. The one
  // refused is named by what its holder wrote, or else as `anyHolder`.
  static Outcome<InstanceLock> Acquire(const std::filesystem::path& dir, std::string_view holder,
                                       std::string_view anyHolder);

  InstanceLock(InstanceLock&& other) noexcept = default;
  InstanceLock& operator=(InstanceLock&&) = delete;

 private:
  explicit InstanceLock(UniqueFd file) : file_(std::move(file)) {}
  UniqueFd file_;
};

}  // namespace platform
