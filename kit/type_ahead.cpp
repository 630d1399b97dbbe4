/*
 * Keeps a prefix between calls and, with each character typed, searches the list again from its
 * top, ignoring the case of ASCII letters.
 */
#include "kit/type_ahead.h"

#include <algorithm>
#include <string_view>

namespace kit {
namespace {

char Folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return Folded(a) == Folded(b); });
}

}  // namespace

bool TypeAhead::types(int code) const {
  return (code > ' ' && code <= 255 && code != 127) || (code == ' ' && !prefix_.empty());
}

std::optional<std::size_t> TypeAhead::type(std::uint8_t ch, Time at,
                                           const std::vector<std::string>& items) {
  // Exactly 1000 ms after the last character, even a dropped one, the prefix still grows; at 1001
  // ms it starts anew.
  if (at - last_ > kPause) prefix_.clear();
  last_ = at;
  if (prefix_.empty() && ch == ' ') return std::nullopt;
  std::string wanted = prefix_ + static_cast<char>(ch);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (StartsWith(items[i], wanted)) {
      // Stored only on a match: if "SM" is kept and "SMX" finds nothing, the next letter is tried
      // after "SM".
      prefix_ = std::move(wanted);
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace kit
