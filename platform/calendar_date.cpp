/*
 * Converts between CalendarDate and three texts: eight digits with the month first, a payment's
 * entry text with a month abbreviation, and year-first ISO text. Both parsers drop trailing
 * spaces, check the shape, and then ask IsRealDate, so a date they return exists in the calendar.
 * The two writers make no such check and print the fields as given.
 */
#include "platform/calendar_date.h"

#include <array>
#include <cstdio>

#include "platform/clock.h"

namespace platform {

namespace {

// Empty text counts as no digits. Number relies on this check, since it subtracts '0' from
// whatever it gets.
bool AllDigits(std::string_view s) {
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
  }
  return !s.empty();
}

// The callers pass at most four digits, so the int cannot overflow.
int Number(std::string_view digits) {
  int n = 0;
  for (char ch : digits) n = n * 10 + (ch - '0');
  return n;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsRealDate(const CalendarDate& d) {
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1996 is a leap year by the first rule and 2000 by the second; 1900 is neither.
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const int days = kDays[static_cast<std::size_t>(d.month - 1)] + (d.month == 2 && leap ? 1 : 0);
  return d.day <= days;
}

std::optional<CalendarDate> DigitsDate(std::string_view digits) {
  digits = TrimRight(digits);
  if (digits.size() != 8 || !AllDigits(digits)) return std::nullopt;
  // "03151996" gives year 1996 from offset 4, month 3 from offset 0 and day 15 from offset 2.
  const CalendarDate date{Number(digits.substr(4, 4)), Number(digits.substr(0, 2)),
                          Number(digits.substr(2, 2))};
  if (!IsRealDate(date)) return std::nullopt;
  return date;
}

std::string DigitsText(const CalendarDate& d) {
  char text[16];
  // The zero padding keeps the eight characters DigitsDate asks for: March 5, 1996 becomes
  // "03051996".
  std::snprintf(text, sizeof text, "%02d%02d%04d", d.month, d.day, d.year);
  return text;
}

std::optional<CalendarDate> EntryDate(std::string_view text) {
  text = TrimRight(text);
  // "Mmm D, YYYY" or "Mmm DD, YYYY"
  if (text.size() < 11 || text[3] != ' ') return std::nullopt;
  // The abbreviation must match in case as well: "mar" gives 0 and so no date.
  const int month = MonthOfAbbreviation(text.substr(0, 3));
  // The search starts after the space, so comma - 4 cannot go below zero. "Mar 5, 1996" is the
  // shortest form, at 11 characters.
  const std::size_t comma = text.find(", ", 4);
  if (month == 0 || comma == std::string_view::npos) return std::nullopt;
  const std::string_view day = text.substr(4, comma - 4);
  const std::string_view year = text.substr(comma + 2);
  if (day.empty() || day.size() > 2 || !AllDigits(day) || year.size() != 4 || !AllDigits(year)) {
    return std::nullopt;
  }
  const CalendarDate date{Number(year), month, Number(day)};
  if (!IsRealDate(date)) return std::nullopt;
  return date;
}

std::string IsoText(const CalendarDate& d) {
  // In these ranges the fields fit 4, 2 and 2 digits exactly; other values go to snprintf below.
  if (d.year >= 0 && d.year <= 9999 && d.month >= 0 && d.month <= 99 && d.day >= 0 && d.day <= 99) {
    // Written by hand: this is on the path of every date an export writes.
    const auto digit = [](int n) { return static_cast<char>('0' + n); };
    return {digit(d.year / 1000),
            digit(d.year / 100 % 10),
            digit(d.year / 10 % 10),
            digit(d.year % 10),
            '-',
            digit(d.month / 10),
            digit(d.month % 10),
            '-',
            digit(d.day / 10),
            digit(d.day % 10)};
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

}  // namespace platform
