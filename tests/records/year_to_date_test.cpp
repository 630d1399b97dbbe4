#include "records/year_to_date.h"

#include <gtest/gtest.h>

namespace records {
namespace {

void Pay(ChildRecord& child, int k, const char* date, long double paid) {
  StoreCut(child.slot(k), payment::entryDate, date);
  StoreReal48(child.slot(k), payment::amountPaid, paid);
}

TEST(PaidInYear, OnlyThePaymentsEnteredInThatYear) {
  ChildRecord child = ChildRecord::NewChild();
  Pay(child, 1, "Dec 16, 1996", 85.0L);
  Pay(child, 2, "Dec 30, 1996", 40.5L);
  Pay(child, 3, "Jan 6, 1997", 60.25L);
  Pay(child, 5, "Jan 13, 1997", 10.0L);   // after a free slot
  Pay(child, 53, "Jan 20, 1997", 1.0L);   // the last slot counts too
  Pay(child, 6, "Feb 30, 1996", 500.0L);  // no real date: close-year leaves it, so no year has it
  Pay(child, 7, "1996", 700.0L);
  child.setPaidYearToDate(196.75L);  // the stored total runs on over the years
  EXPECT_EQ(PaidInYear(child, 1996), 125.5L);
  EXPECT_EQ(PaidInYear(child, 1997), 71.25L);
  EXPECT_EQ(PaidInYear(child, 1998), 0.0L);
  EXPECT_EQ(PaidInYear(ChildRecord{}, 1996), 0.0L) << "a blank record has no payments";
}

}  // namespace
}  // namespace records
