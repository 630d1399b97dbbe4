// One copy of the program per working directory: an exclusive lock on "BRELO4.LCK",
// taken before any data file is touched and held until the program ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace shell {

inline constexpr const char* kLockFileName = "BRELO4.LCK";

class InstanceLock {
 public:
  // The lock, or the message that tells the user why the program cannot start here.
  static std::variant<InstanceLock, std::string> Acquire(const std::filesystem::path& dir);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&&) = delete;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace shell
