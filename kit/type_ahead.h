// Finding an item of a list by typing the start of its text: letters typed in quick
// succession build a prefix, a pause starts a new one. Time is passed in with each letter,
// so the pace of typing is part of the input and can be tested.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class TypeAhead {
 public:
  using Time = std::chrono::milliseconds;
  // A letter typed later than this after the one before starts a new prefix.
  static constexpr Time kPause{1000};

  // Whether `code` is a key that types into the prefix (a printable character; a space
  // only after a first letter).
  bool types(int code) const;
  // Adds the character typed at `at` and returns the first item whose text starts with the
  // prefix (without regard to case). When none does, the character is dropped and nothing
  // is returned.
  std::optional<std::size_t> type(std::uint8_t ch, Time at, const std::vector<std::string>& items);
  // Another key came between: the next letter starts a new prefix.
  void forget() { prefix_.clear(); }

 private:
  std::string prefix_;
  Time last_{0};
};

}  // namespace kit
