/*
 * Writes a date with its month abbreviation, turns an abbreviation back into a month number, and
 * reads the system's local time. One table of month names serves both directions, so
 * MonthOfAbbreviation finds whatever DateText writes.
 */
#include "platform/clock.h"

#include <array>
#include <ctime>

namespace platform {

namespace {
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

std::string DateText(const DateTime& t) {
  const int month = (t.month >= 1 && t.month <= 12) ? t.month : 1;
  return std::string(kMonths[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(t.day) +
         ", " + std::to_string(t.year);
}

int MonthOfAbbreviation(std::string_view name) {
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (kMonths[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

DateTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // std::tm counts years from 1900 and months from 0, while DateTime holds the full year and
  // months 1 to 12.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace platform
