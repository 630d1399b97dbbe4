/*
 * Writes dates as text and reads the month back, so that the abbreviations used for writing and
 * for reading stay the same.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(DateText, MonthAbbreviationDayWithoutLeadingZeroAndYear) {
  // Month 13 is written as Jan, with the day and year kept.
  const struct {
    platform::DateTime date;
    const char* text;
  } cases[] = {
      {{1980, 1, 1}, "Jan 1, 1980"},   {{1980, 12, 31}, "Dec 31, 1980"},
      {{1996, 9, 30}, "Sep 30, 1996"}, {{2026, 5, 1}, "May 1, 2026"},
      {{2026, 13, 4}, "Jan 4, 2026"},  // a month out of range
  };
  for (const auto& c : cases) EXPECT_EQ(platform::DateText(c.date), c.text);
}

TEST(DateText, EveryMonthReadsBackFromItsAbbreviation) {
  for (int month = 1; month <= 12; ++month)
    EXPECT_EQ(platform::MonthOfAbbreviation(platform::DateText({2000, month, 1}).substr(0, 3)),
              month);
  // 0 means no month; the match is case-sensitive.
  EXPECT_EQ(platform::MonthOfAbbreviation("jan"), 0);
  EXPECT_EQ(platform::MonthOfAbbreviation(""), 0);
}

}  // namespace
