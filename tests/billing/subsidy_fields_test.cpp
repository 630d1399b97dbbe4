// A subsidy as typed on the child's account: what the fields give, and what they refuse.
#include "billing/subsidy_fields.h"

#include <gtest/gtest.h>

namespace {

using ledger::Money;
using ledger::SubsidyPer;

// Gives typed field texts to SubsidyOfFields and checks either the subsidy that comes back, down
// to the line SubsidyText makes of it, or the exact message of a refusal. One test takes input
// that is accepted, the other a table of input that is not.
TEST(SubsidyFields, AWeekAnHourOrAPercentFromADayOnOrForASpan) {
  const auto week =
      billing::SubsidyOfFields("JONES Cara", "COUNTY", {"110", "Week", "03012024", "        "});
  ASSERT_TRUE(week) << week.message();
  EXPECT_EQ(week->per, SubsidyPer::Week);
  EXPECT_EQ(week->amount, Money::Cents(11000));
  EXPECT_EQ(week->from, (ledger::CalendarDate{2024, 3, 1}));
  // Eight blanks in the last field mean no last day, just as the empty text of the hourly case
  // below does.
  EXPECT_FALSE(week->through);
  EXPECT_EQ(billing::SubsidyText(*week), "COUNTY  110.00 a week  from 03/01/2024");

  const auto percent =
      billing::SubsidyOfFields("JONES Cara", "CITY", {"50.00", "percent", "03012024", "06302024"});
  ASSERT_TRUE(percent) << percent.message();
  // A percent is held in hundredths, so 50.00 gives 5000, and the amount stays zero.
  EXPECT_EQ(percent->percent, 5000u);
  EXPECT_EQ(percent->amount, Money());
  EXPECT_EQ(billing::SubsidyText(*percent),
            "CITY  50.00 % of tuition  from 03/01/2024 through 06/30/2024");
  const auto hour =
      billing::SubsidyOfFields("SMITH Ben", "COUNTY", {"1.50", "HOUR", "03012024", ""});
  ASSERT_TRUE(hour);
  EXPECT_EQ(billing::SubsidyText(*hour), "COUNTY  1.50 an hour  from 03/01/2024");
}

TEST(SubsidyFields, WhatIsNoSubsidyIsRefusedSayingWhy) {
  // Each row breaks one rule. 02292024 is a real day, 2024 being a leap year, but it lies before
  // March 1.
  const struct {
    billing::SubsidyFields fields;
    std::string said;
  } cases[] = {
      {{"110", "month", "03012024", ""}, "A subsidy is per week, hour or percent."},
      {{"0", "week", "03012024", ""}, "The amount must be more than 0."},
      {{"100.50", "percent", "03012024", ""}, "A percent is at most 100."},
      {{"110", "week", "02302024", ""}, "The first day is no real date."},
      {{"110", "week", "03012024", "02292024"},
       "The last day is no real date on or after the first."},
  };
  for (const auto& c : cases) {
    const auto subsidy = billing::SubsidyOfFields("JONES Cara", "COUNTY", c.fields);
    ASSERT_FALSE(subsidy) << c.said;
    EXPECT_EQ(subsidy.message(), c.said);
  }
}

}  // namespace
