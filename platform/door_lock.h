// The lock of the copies of BRELO 4 that sign children in at the door ("brelo4
// --attendance"): each holds "BRELOATT.LCK" shared, so several doors and the office copy
// (which holds "BRELO4.LCK") work in one folder at once, while xfer4's writing commands,
// which rewrite files the door reads, hold it exclusive and so run only with no door open.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/outcome.h"
#include "platform/unique_fd.h"

namespace platform {

inline constexpr const char* kDoorLockName = "BRELOATT.LCK";

class DoorLock {
 public:
  // A door's share, or why it cannot have one: a writing command of xfer4 holds the folder.
  static Outcome<DoorLock> Share(const std::filesystem::path& dir);
  // The folder for a writing command, or why not: a door is open there.
  static Outcome<DoorLock> Exclude(const std::filesystem::path& dir, std::string_view holder);

  DoorLock(DoorLock&&) noexcept = default;
  DoorLock& operator=(DoorLock&&) = delete;

 private:
  explicit DoorLock(UniqueFd file) : file_(std::move(file)) {}
  UniqueFd file_;
};

}  // namespace platform
