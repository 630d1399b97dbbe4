// Today's date and the time of day, from the system clock or, in tests, fixed.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct DateTime {
  int year = 1980, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0;
};

// "Jan 1, 1980": month abbreviation, day without leading zero, four-digit year; the date
// as the clock shows it and as a payment entry stores it. A month out of range shows as Jan.
std::string DateText(const DateTime& t);
// The month (1..12) whose abbreviation DateText writes as `name`; 0 for none.
int MonthOfAbbreviation(std::string_view name);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
};

class SystemClock : public Clock {
 public:
  DateTime now() const override;  // local time
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime t) : t_(t) {}
  DateTime now() const override { return t_; }
  void set(DateTime t) { t_ = t; }

 private:
  DateTime t_;
};

}  // namespace platform
