// One copy of the program per working directory: an exclusive lock on the program lock
// (platform/program_lock.h), taken before any data file is touched and held until the
// program ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/unique_fd.h"

namespace shell {

class InstanceLock {
 public:
  // The lock, or the message that tells the user why the program cannot start here.
  static std::variant<InstanceLock, std::string> Acquire(const std::filesystem::path& dir);

  InstanceLock(InstanceLock&& other) noexcept = default;
  InstanceLock& operator=(InstanceLock&&) = delete;

 private:
  explicit InstanceLock(platform::UniqueFd file) : file_(std::move(file)) {}
  platform::UniqueFd file_;
};

}  // namespace shell
