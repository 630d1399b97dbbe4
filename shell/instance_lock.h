// One program per working directory: an exclusive lock on "BRELO4.LCK", taken before any
// data file is touched and held until the program ends. brelo4 and the writing commands of
// xfer4 take the same lock; the holder writes its name into the file, so that the one
// refused can say who has the folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace shell {

inline constexpr const char* kLockFileName = "BRELO4.LCK";
inline constexpr std::string_view kBreloHolder = "BRELO 4";

class InstanceLock {
 public:
  // The lock, or the message that tells the user why `holder` cannot work here.
  static std::variant<InstanceLock, std::string> Acquire(const std::filesystem::path& dir,
                                                         std::string_view holder = kBreloHolder);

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
