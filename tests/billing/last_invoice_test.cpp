// A printer that is not ready need not stop the invoice: the payment can be recorded
// without printing, and the invoice of a child's last payment printed later (Billing,
// Reprint an invoice, or F9 on the payment history's list), as the invoice would have
// printed it.
#include <gtest/gtest.h>

#include "shell/commands.h"
#include "tests/billing/billing_fixture.h"

namespace billing_test {
namespace {

class LastInvoiceTest : public BillingTest {
 protected:
  // A command from the menu, with `keys` for what it shows.
  void command(std::int16_t code, std::initializer_list<int> keys = {}) {
    for (int k : keys) press(k);
    ui.setLastKey(key::Enter);
    shell::RunCommand(state, code);
  }
  void reprint(std::initializer_list<int> keys = {}) { command(505, keys); }
};

TEST_F(LastInvoiceTest, RecordWithoutPrintingSavesThePaymentAndSaysSo) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  printer->setStatus(0x10);
  EXPECT_TRUE(runOut([&] { invoice(); }));
  testing_support::ExpectGolden("billing/printer_not_ready.txt",
                                testing_support::ScreenGoldenText(backend.shown()));

  press(key::Alt('R'));
  press(key::Tab, 6);  // Amount Paid
  type("50");
  press(key::F10);
  invoice();
  EXPECT_EQ(state.currentChild.paymentCount(), 1);
  EXPECT_EQ(state.currentChild.balanceOwed(), 45.0L);
  EXPECT_EQ(childFile(), Bytes(state.currentChild));
  EXPECT_EQ(printer->jobsBegun(), 0);
  EXPECT_TRUE(printer->allBytes().empty());
  EXPECT_EQ(state.printer.takeDeliveryNote(),
            "Payment recorded, not printed: Billing, Reprint an invoice prints it");
}

TEST_F(LastInvoiceTest, TryAgainInTheNotReadyBoxPrintsOnceReady) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  printer->setStatusSequence({0x10, 0x10, 0x90});
  press(key::Enter);  // Try again: still not ready
  press(key::Enter);  // Try again: ready
  press(key::F10);
  invoice();
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_EQ(state.currentChild.paymentCount(), 1);
}

// The page printed again is the invoice's own, byte for byte, for each kind of rate unit.
TEST_F(LastInvoiceTest, TheLastInvoicePrintedAgainIsTheSamePage) {
  struct Case {
    const char* unit;
    long double rate;
    std::vector<std::string_view> week;  // the weekly-hours window, for "HOURLY"
    const char* paid;
  };
  const Case cases[] = {
      {"WEEKLY", 85.0L, {}, "50"},
      {"WEEKLY", 85.0L, {}, "120"},
      {"HOURLY", 2.35L, {"8", "7.3", "10.33", "", "4.5", "", "1"}, "20"},
      {"Hourly", 2.5L, {}, ""},
      {"", 2.5L, {}, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " paid " + c.paid);
    records::ChildRecord child = Child("AMY SMITH", c.rate, c.unit, 10.0L);
    AddPayment(child, "Sep 23, 1996", 40.0L);
    haveChildren({child});
    const std::size_t before = printer->jobs().size();
    if (!c.week.empty()) enterWeek(c.week);
    press(key::Tab);
    type("09231996");
    type("09271996");
    press(key::Tab, c.week.empty() ? 4 : 5);  // on to Amount Paid
    type(c.paid);
    press(key::F10);
    invoice();
    ASSERT_EQ(printer->jobs().size(), before + 1);

    // As after a restart: the child as the file holds it.
    startAgain();
    const std::string file = childFile();
    reprint();
    ASSERT_EQ(printer->jobs().size(), before + 2);
    EXPECT_EQ(printer->jobs()[before + 1], printer->jobs()[before]);
    EXPECT_EQ(childFile(), file) << "printing again changes nothing";
  }
}

// No receipt without a payment on disk.
TEST_F(LastInvoiceTest, NothingIsPrintedAgainWithoutAPaymentOnDisk) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY")});
  reprint({key::Enter});
  EXPECT_NE(backend.shown().textDump().find("No payment is recorded for this child yet"),
            std::string::npos);
  EXPECT_TRUE(printer->allBytes().empty());

  records::ChildRecord paid = Child("AMY SMITH", 85.0L, "WEEKLY");
  AddPayment(paid, "Sep 23, 1996", 40.0L);
  haveChildren({paid});
  state.unsavedChildren = platform::Failure{"The disk is full."};
  reprint({key::Enter});
  EXPECT_NE(backend.shown().textDump().find("no invoice is printed until it is saved"),
            std::string::npos);
  EXPECT_TRUE(printer->allBytes().empty());

  state.unsavedChildren.reset();
  reprint();
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_EQ(printer->jobs()[0].find("PAYMENT HISTORY"), std::string::npos);
}

// The payment history of a single child is printed without a list; with more children F9 on
// the list prints the highlighted child's last invoice instead, and Enter the history.
TEST_F(LastInvoiceTest, ThePaymentHistoryListOffersTheReprintWithMoreThanOneChild) {
  records::ChildRecord amy = Child("AMY SMITH", 85.0L, "WEEKLY");
  AddPayment(amy, "Sep 23, 1996", 40.0L);
  records::ChildRecord ben = Child("BEN JONES", 85.0L, "WEEKLY");
  AddPayment(ben, "Sep 24, 1996", 31.5L);
  haveChildren({amy});
  command(503);
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_NE(printer->jobs()[0].find("PAYMENT HISTORY"), std::string::npos);

  haveChildren({amy, ben});
  command(503, {key::Down, key::F9});
  command(503, {key::Down, key::Enter});
  ASSERT_EQ(printer->jobs().size(), 3u);
  EXPECT_EQ(printer->jobs()[1].find("PAYMENT HISTORY"), std::string::npos);
  EXPECT_NE(printer->jobs()[1].find("BEN JONES"), std::string::npos);
  EXPECT_NE(printer->jobs()[1].find("31.50"), std::string::npos);
  EXPECT_NE(printer->jobs()[2].find("PAYMENT HISTORY"), std::string::npos);
  EXPECT_NE(printer->jobs()[2].find("BEN JONES"), std::string::npos);
}

// With every slot used, the invoice printed again is the 53rd payment's.
TEST_F(LastInvoiceTest, TheReprintOfAFullRecordIsThe53rdPaymentsInvoice) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY");
  for (int k = 1; k < 53; ++k) AddPayment(child, "Jan 1, 1996", 10.0L);
  AddPayment(child, "Sep 23, 1996", 47.25L);
  ASSERT_EQ(child.paymentCount(), 53);
  haveChildren({child});
  reprint();
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& page = printer->jobs()[0];
  EXPECT_NE(page.find("Amount Paid     : $ 47.25"), std::string::npos) << page;
  EXPECT_NE(page.find("Sep 23, 1996         $ 47.25"), std::string::npos) << page;
}

}  // namespace
}  // namespace billing_test
