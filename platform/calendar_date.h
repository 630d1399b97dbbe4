// Calendar dates as the data files hold them: picture digits MMDDYYYY in the child's and
// the invoice's date fields, and a payment's entry date text such as "Mar 15, 1996".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct CalendarDate {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

// Whether the year, month and day name a day of the Gregorian calendar.
bool IsRealDate(const CalendarDate& date);
// The date that picture digits MMDDYYYY stand for (trailing spaces aside), when they form
// a real date.
std::optional<CalendarDate> DigitsDate(std::string_view digits);
// The picture digits MMDDYYYY of a date.
std::string DigitsText(const CalendarDate& date);
// The date of a payment's entry date text such as "Mar 15, 1996".
std::optional<CalendarDate> EntryDate(std::string_view text);
std::string IsoText(const CalendarDate& date);  // "1996-03-15"

}  // namespace platform
