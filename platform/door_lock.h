// The lock of the copies of the program that sign children in at the door: each holds
// "BRELOATT.LCK" shared, so several doors and the office copy (which holds "BRELO4.LCK")
// work in one folder at once, while the writing commands, which rewrite files the door
// reads, hold it exclusive and so run only with no door open.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/outcome.h"
#include "platform/unique_fd.h"

namespace platform {

inline constexpr const char* kDoorLockName = "BRELOATT.LCK";

// How the messages of the lock name the programs on either side of it.
struct DoorPrograms {
  std::string_view door;         // what an open door does, as the writer refused is told
  std::string_view doorCommand;  // how a door is started
  std::string_view writers;      // the programs that hold the lock exclusive
};

class DoorLock {
 public:
  // A door's share, or why it cannot have one (a message that begins with `refusal`, or
  // says that a writer holds the folder).
  static Outcome<DoorLock> Share(const std::filesystem::path& dir, std::string_view refusal,
                                 const DoorPrograms& programs);
  // The folder for the writing command `holder`, or why not: a door is open there.
  static Outcome<DoorLock> Exclude(const std::filesystem::path& dir, std::string_view holder,
                                   const DoorPrograms& programs);

  DoorLock(DoorLock&&) noexcept = default;
  DoorLock& operator=(DoorLock&&) = delete;

 private:
  explicit DoorLock(UniqueFd file) : file_(std::move(file)) {}
  UniqueFd file_;
};

}  // namespace platform
