// The payment entry an invoice leaves in the child's record.
#include <gtest/gtest.h>

#include <cmath>

#include "billing/invoice.h"
#include "kit/amount_text.h"
#include "tests/billing/billing_fixture.h"

namespace billing_test {
namespace {

namespace pay = records::payment;

class PaymentEntryTest : public BillingTest {
 protected:
  billing::InvoiceValues values(const std::string& paid, const std::string& balance) const {
    billing::InvoiceValues v;
    v.periodFrom = "09231996";
    v.periodThrough = "0927";
    v.amountPaid = paid;
    v.balanceOwed = balance;
    v.weekdayHours = {"8.00", "8.00", "8.00", "8.00", "7.30", "", "0.00"};
    return v;
  }
  const records::ChildRecord& stored() const { return state.roster.at(1); }
};

TEST_F(PaymentEntryTest, FirstInvoiceFillsSlotOneAndTheTwoTotals) {
  haveChildren({Child("AMY SMITH", 2.5L, "HOURLY")});
  billing::RecordPayment(state, values("50.00", "-20.00"));

  const records::ChildRecord& c = state.currentChild;
  EXPECT_EQ(c.paymentCount(), 1);
  const auto slot = c.slot(1);
  EXPECT_EQ(records::ReadString(slot, pay::entryDate), "Sep 30, 1996");
  EXPECT_EQ(slot[0], 12);
  EXPECT_EQ(records::ReadString(slot, pay::periodFrom), "09231996");
  EXPECT_EQ(records::ReadString(slot, pay::periodThrough), "0927");
  const float hours[] = {8.0f, 8.0f, 8.0f, 8.0f, 7.3f, 0.0f, 0.0f};
  for (std::size_t d = 0; d < records::kWeekdays; ++d)
    EXPECT_EQ(records::ReadSingle(slot, pay::hours + 4 * d), hours[d]) << d;
  EXPECT_EQ(records::ReadReal48(slot, pay::amountPaid), 50.0L);
  EXPECT_EQ(c.balanceOwed(), -20.0L);
  // The blank state's tiny value plus 50, rounded to six bytes, is 50.
  EXPECT_EQ(c.paidYearToDate(), 50.0L);
  EXPECT_TRUE(c.slotFree(2));
  EXPECT_EQ(Bytes(stored()), Bytes(c));
}

TEST_F(PaymentEntryTest, WeeklyChildStoresZeroHoursAndEmptyFieldsAsEmpty) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY")});
  billing::InvoiceValues v = values("", "95.00");
  v.periodFrom.clear();
  v.periodThrough.clear();
  billing::RecordPayment(state, v);

  const auto slot = state.currentChild.slot(1);
  for (std::size_t d = 0; d < records::kWeekdays; ++d)
    EXPECT_EQ(records::ReadSingle(slot, pay::hours + 4 * d), 0.0f);
  EXPECT_EQ(slot[pay::periodFrom.offset], 0);
  EXPECT_EQ(slot[pay::periodThrough.offset], 0);
  EXPECT_EQ(records::ReadReal48(slot, pay::amountPaid), 0.0L);
  EXPECT_EQ(kit::AmountText(state.currentChild.paidYearToDate(), 2), "0.00");
}

TEST_F(PaymentEntryTest, LaterInvoicesAppendAndAddUpInExtendedPrecision) {
  records::ChildRecord child = Child("AMY SMITH", 2.5L, "HOURLY");
  AddPayment(child, "Sep 9, 1996", 0.1L);
  AddPayment(child, "Sep 16, 1996", 0.2L);
  haveChildren({child});
  const records::ChildRecord before = state.currentChild;
  billing::RecordPayment(state, values("0.30", "1.00"));

  const records::ChildRecord& c = state.currentChild;
  EXPECT_EQ(c.paymentCount(), 3);
  for (int k = 1; k <= 2; ++k)
    EXPECT_TRUE(std::equal(c.slot(k).begin(), c.slot(k).end(), before.slot(k).begin())) << k;
  EXPECT_EQ(records::ReadString(c.slot(3), pay::entryDate), "Sep 30, 1996");
  // The stored total is the six-byte real nearest to the extended sum.
  const long double sum = before.paidYearToDate() + billing::ReadAmount("0.30");
  const records::Real48Bytes expected = records::EncodeReal48(sum);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                         c.bytes().begin() + records::child::paidYearToDate));
  EXPECT_EQ(kit::AmountText(c.paidYearToDate(), 2), "0.60");
  EXPECT_EQ(Bytes(stored()), Bytes(c));
}

TEST_F(PaymentEntryTest, TheFiftyThirdEntryFillsTheLastSlot) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY");
  for (int k = 1; k <= 52; ++k) AddPayment(child, "Jan 5, 1996", 1.0L);
  haveChildren({child});
  EXPECT_TRUE(billing::HasRoomForPayment(state.currentChild));
  billing::RecordPayment(state, values("1.00", "0.00"));
  EXPECT_EQ(state.currentChild.paymentCount(), 53);
  EXPECT_EQ(records::ReadString(state.currentChild.slot(53), pay::entryDate), "Sep 30, 1996");
  EXPECT_EQ(state.currentChild.paidYearToDate(), 53.0L);
  EXPECT_FALSE(billing::HasRoomForPayment(state.currentChild));
  // paymentCount sits right after slot 53: the entry did not reach it.
  EXPECT_EQ(state.currentChild.bytes()[records::child::paymentCount], 53);
}

// A damaged record whose totals sit at the top of the six-byte range: the payment is
// recorded, the total that cannot take it stays as it was, and nothing ends the program.
TEST_F(PaymentEntryTest, ATotalThatCannotTakeThePaymentStaysAsItWas) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY");
  const long double top = std::ldexp(2 - std::ldexp(1.0L, -39), 126);  // the largest six-byte real
  child.setPaidYearToDate(top);
  haveChildren({child});
  billing::RecordPayment(state, values("9999.99", "0.00"));
  EXPECT_EQ(state.currentChild.paymentCount(), 1);
  EXPECT_EQ(records::ReadReal48(state.currentChild.slot(1), pay::amountPaid),
            records::RoundToReal48(9999.99L));
  EXPECT_EQ(state.currentChild.paidYearToDate(), top);
}

// Field texts no six-byte real holds read as 0, and a value too large for six bytes is
// given to the field whole, so neither ends the program.
TEST(AmountFieldText, ValuesBeyondTheSixByteRange) {
  EXPECT_EQ(billing::ReadAmount("1" + std::string(40, '0')), 0.0L);
  EXPECT_EQ(billing::ReadAmount("1234.56"), records::RoundToReal48(1234.56L));
  EXPECT_EQ(billing::AmountFieldText(std::ldexp(1.0L, 130)),
            "1361129467683753853853498429727072845824.00");
  EXPECT_EQ(billing::AmountFieldText(-1234.5L), "-1234.50");
}

}  // namespace
}  // namespace billing_test
