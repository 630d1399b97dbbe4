/*
 * Checks the byte layout of a child record and what a blank one reads as, then the control strings
 * of a printer driver. Payment slots are numbered from 1 and lie one after another, 79 bytes each.
 */
#include "records/child_record.h"

#include <gtest/gtest.h>

#include "records/printer_driver.h"

namespace records {
namespace {

TEST(ChildRecord, NewChildIsBlankButForAgeAndPaymentCount) {
  const ChildRecord r = ChildRecord::NewChild();
  for (std::size_t i = 0; i < kChildRecordSize; ++i) {
    // The payment count takes two bytes; left blank it would read as 8224.
    const bool zero = i == child::age || i == child::paymentCount || i == child::paymentCount + 1;
    EXPECT_EQ(r.bytes()[i], zero ? 0 : 0x20) << "offset " << i;
  }
  EXPECT_EQ(r.age(), 0);
  EXPECT_EQ(r.paymentCount(), 0);
}

TEST(ChildRecord, BlankShowsZeroAmountsAndFreeSlots) {
  const ChildRecord r;
  // Blank bytes decode to tiny amounts, not to exact zeros, hence the rounding here and the
  // half-cent bounds below.
  EXPECT_EQ(RoundToReal48(r.rateAmount()), 0.0L);
  EXPECT_LT(r.balanceOwed(), 0.005L);
  EXPECT_LT(r.paidYearToDate(), 0.005L);
  for (int k = 1; k <= static_cast<int>(kPaymentSlots); ++k) EXPECT_TRUE(r.slotFree(k)) << k;
  EXPECT_EQ(r.get(child::childName), std::string(32, ' '));
  EXPECT_EQ(r.get(child::state), std::string(32, ' '));
}

TEST(ChildRecord, SlotsLieWhereTheFileHasThem) {
  ChildRecord r;
  EXPECT_EQ(r.slot(1).data() - r.bytes().data(), 844);
  // Slot k starts at 844 + 79 * (k - 1), so slot 53 starts at 4952.
  EXPECT_EQ(r.slot(53).data() - r.bytes().data(), 844 + 79 * 52);
  EXPECT_EQ(r.slot(53).data() + r.slot(53).size() - r.bytes().data(), 5031);  // ends at 5030
  EXPECT_THROW(r.slot(0), std::out_of_range);
  EXPECT_THROW(r.slot(54), std::out_of_range);

  StoreCut(r.slot(53), payment::entryDate, "Sep 30, 1996");
  EXPECT_FALSE(r.slotFree(53));
  EXPECT_TRUE(r.slotFree(52));
  // Even an empty date takes the slot: its length 0 replaces the blank 32.
  StoreCut(r.slot(2), payment::entryDate, "");
  EXPECT_FALSE(r.slotFree(2));
}

TEST(PrinterDriver, ControlStringsAsStored) {
  PrinterDriver d;
  d.bytes[2080] = 2;
  d.bytes[2081] = 27;
  d.bytes[2082] = 'E';
  d.bytes[2083] = 'x';
  EXPECT_EQ(d.blockStartCodes(),
            "\x1b"
            "E");
  EXPECT_EQ(d.blockEndCodes(), "");
}

}  // namespace
}  // namespace records
