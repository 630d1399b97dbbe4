/*
 * Runs two readers of dates held as text over tables of inputs and expected results. One takes an
 * abbreviated month with day and year, the other eight digits in the order month, day, year. Both
 * give no date at all, instead of a corrected one, when the text is malformed or the day does not
 * exist.
 */
#include "platform/calendar_date.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The one reader of a payment's entry date, for the year to date, close-year, the
// statement and export alike.
TEST(EntryDate, ReadsTheTextTheInvoiceWritesWhenItIsARealDate) {
  // The February rows check the calendar and not just the form: 1996 is a leap year and 1997 is
  // not. Spaces after the year are allowed, but a fifth digit is not.
  const struct {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"Sep 30, 1996", CalendarDate{1996, 9, 30}},
      {"Jan 5, 2001", CalendarDate{2001, 1, 5}},
      {"Dec 31, 1999  ", CalendarDate{1999, 12, 31}},
      {"Feb 29, 1996", CalendarDate{1996, 2, 29}},
      {"Feb 29, 1997", std::nullopt},
      {"Feb 30, 1996", std::nullopt},
      {"1997", std::nullopt},
      {"", std::nullopt},
      {"Sep 30, 96", std::nullopt},
      {"Sep 30, 19961", std::nullopt},
      {"Sep 30, 19x6", std::nullopt},
      {"Sept 30, 1996", std::nullopt},
      {"                                ", std::nullopt},  // a free slot's 32 spaces
  };
  for (const auto& c : cases) EXPECT_EQ(EntryDate(c.text), c.date) << c.text;
}

TEST(DigitsDate, EightDigitsOfARealDate) {
  // Being eight digits is not enough: 13451996 would be month 13, day 45. Trailing spaces are
  // accepted, as fixed-width fields are padded with them.
  const struct {
    const char* digits;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"05141990", CalendarDate{1990, 5, 14}},
      {"05141990  ", CalendarDate{1990, 5, 14}},
      {"02301996", std::nullopt},
      {"13451996", std::nullopt},
      {"99999999", std::nullopt},
      {"051419", std::nullopt},
      {"0514199x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DigitsDate(c.digits), c.date) << c.digits;
}

}  // namespace
}  // namespace platform
