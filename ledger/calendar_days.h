// Day arithmetic on calendar dates: days since 1970-01-01 and back, and the weekday.
#pragma once

#include <cstdint>

#include "platform/calendar_date.h"

namespace ledger {

using platform::CalendarDate;

// Days since 1970-01-01 of a Gregorian date, and the date of such a day.
std::int64_t DayNumber(const CalendarDate& date);
CalendarDate DateOfDayNumber(std::int64_t day);
CalendarDate DaysAfter(const CalendarDate& date, std::int64_t days);
// 0 Monday .. 6 Sunday.
int Weekday(const CalendarDate& date);
// The Monday of the week (Monday to Sunday) that holds `date`.
CalendarDate MondayOf(const CalendarDate& date);

}  // namespace ledger
