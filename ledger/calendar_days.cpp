/*
 * Turns dates into a running day count and back, so that adding days and finding weekdays become
 * integer arithmetic. Years start on 1 March inside the sums, which puts the leap day at a year's
 * end, and are grouped into eras of 400 years, or 146097 days.
 */
#include "ledger/calendar_days.h"

namespace ledger {

std::int64_t DayNumber(const CalendarDate& date) {
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Integer division cuts toward zero, so a negative year is shifted first to round down: -1 gives
  // era -1 and year 399 of it.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  // Months count from March as 0, so January is 10 and starts at day (153 * 10 + 2) / 5 = 306.
  const std::int64_t dayOfYear =
      (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate DateOfDayNumber(std::int64_t day) {
  const std::int64_t z = day + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const int d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yearOfEra + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

CalendarDate DaysAfter(const CalendarDate& date, std::int64_t days) {
  return DateOfDayNumber(DayNumber(date) + days);
}

int Weekday(const CalendarDate& date) {
  // 1970-01-01 was a Thursday (3 counting from Monday).
  const std::int64_t n = (DayNumber(date) + 3) % 7;
  // Before 1970 the remainder can be negative: 1969-12-28 is day -4, which gives -1 and so 6,
  // Sunday.
  return static_cast<int>(n < 0 ? n + 7 : n);
}

CalendarDate MondayOf(const CalendarDate& date) {
  return DaysAfter(date, -Weekday(date));
}

}  // namespace ledger
