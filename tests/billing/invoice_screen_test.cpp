// The invoice command on a scripted keyboard: its screens, the amounts as the user sees
// them, and what F10 and Esc leave in memory, on disk and on the printer.
#include <gtest/gtest.h>

#include "billing/billing.h"
#include "billing/invoice.h"
#include "tests/billing/billing_fixture.h"

namespace billing_test {
namespace {

class InvoiceScreenTest : public BillingTest {
 protected:
  // The command as the menu runs it: chosen with Enter, the cancel flag clear.
  void invoice() {
    ui.setLastKey(key::Enter);
    state.cancelFlag = 0;
    billing::RunInvoice(state);
  }
  // The weekly-hours window filled in and left with Continue.
  void enterWeek(std::initializer_list<std::string_view> days) {
    for (std::string_view day : days) {
      type(day);
      press(key::Tab);
    }
    press(key::Enter);  // on Continue
  }
  // The shown screen's amount fields: due, past due, total, paid, balance.
  std::string amounts() const {
    std::string out;
    for (int row : {10, 11, 12, 14, 16}) out += shownAt(27, row, 6) + "|";
    return out;
  }
  // Runs the invoice until the scripted keys run out and returns the amounts then shown.
  std::string amountsAfter(const std::function<void()>& script) {
    script();
    EXPECT_TRUE(runOut([&] { invoice(); }));
    return amounts();
  }
};

TEST_F(InvoiceScreenTest, WeeklyChildScreen) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  EXPECT_TRUE(runOut([&] { invoice(); }));
  testing_support::ExpectGolden("billing/invoice_weekly.txt",
                                testing_support::ScreenGoldenText(backend.shown()));
  EXPECT_EQ(amounts(), " 85.00| 10.00|      |      |      |");
}

TEST_F(InvoiceScreenTest, HourlyChildScreenAfterTheWeeklyHours) {
  haveChildren({Child("BEN JONES", 2.5L, "HOURLY")});
  type("8");
  EXPECT_TRUE(runOut([&] { invoice(); }));
  testing_support::ExpectGolden("billing/weekly_hours.txt",
                                testing_support::ScreenGoldenText(backend.shown()));

  enterWeek({"8", "8", "8", "8", "8", "0", "0"});
  EXPECT_TRUE(runOut([&] { invoice(); }));
  testing_support::ExpectGolden("billing/invoice_hourly.txt",
                                testing_support::ScreenGoldenText(backend.shown()));
  EXPECT_EQ(shownAt(25, 7, 5), "40.00");
}

TEST_F(InvoiceScreenTest, HourlyAmountsTabByTab) {
  haveChildren({Child("BEN JONES", 2.5L, "HOURLY")});
  const auto week = [&] { enterWeek({"8", "8", "8", "8", "8", "", ""}); };
  EXPECT_EQ(amountsAfter([&] { week(); }), "  0.00|  0.00|      |      |      |");
  EXPECT_EQ(amountsAfter([&] {
              week();
              press(key::Tab);
            }),
            "100.00|  0.00|  0.00|      |  0.00|");
  EXPECT_EQ(amountsAfter([&] {
              week();
              press(key::Tab, 2);
            }),
            "100.00|  0.00|100.00|      |100.00|");
  // Shift+Tab and Enter compute nothing.
  EXPECT_EQ(amountsAfter([&] {
              week();
              press(key::Enter);
              press(key::ShiftTab);
            }),
            "  0.00|  0.00|      |      |      |");
}

TEST_F(InvoiceScreenTest, F10StoresPrintsAndRewritesTheChildFile) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  press(key::Tab);
  type("09231996");  // full: the colour look moves on to Through
  type("09271996");
  press(key::Tab, 3);  // past due, total, paid
  type("50");
  press(key::F10);
  invoice();

  EXPECT_EQ(state.formResult, kit::Finished);
  const records::ChildRecord& c = state.currentChild;
  EXPECT_EQ(c.paymentCount(), 1);
  EXPECT_EQ(c.balanceOwed(), 45.0L);
  EXPECT_EQ(c.paidYearToDate(), 50.0L);
  EXPECT_EQ(records::ReadString(c.slot(1), records::payment::periodFrom), "09231996");
  EXPECT_EQ(Bytes(state.roster.at(1)), Bytes(c));
  EXPECT_EQ(childFile(), Bytes(c));
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& page = printer->jobs()[0];
  EXPECT_NE(page.find("Period Covered  : 09/23/1996  Through   : 09/27/1996\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("Total Due       : $ 95.00\r\nAmount Paid     : $ 50.00\r\n"
                      "Balance Owed    : $ 45.00\r\n"),
            std::string::npos);
}

TEST_F(InvoiceScreenTest, HourlyF10BeforeAnyTabStoresTheFinalAmounts) {
  haveChildren({Child("BEN JONES", 2.5L, "HOURLY")});
  enterWeek({"8", "8", "8", "8", "8", "", ""});
  press(key::F10);
  invoice();
  EXPECT_EQ(state.currentChild.balanceOwed(), 100.0L);
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_NE(printer->jobs()[0].find("Amount Due      : $100.00"), std::string::npos);
  EXPECT_NE(printer->jobs()[0].find("Total Due       : $100.00"), std::string::npos);
  EXPECT_NE(printer->jobs()[0].find("Balance Owed    : $100.00\r\n"), std::string::npos);
}

TEST_F(InvoiceScreenTest, WeeklyHoursLeftWithEscOrF10) {
  haveChildren({Child("BEN JONES", 2.5L, "HOURLY")});
  type("8");
  press(key::Tab);
  type("4");
  press(key::F10);  // as Continue
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(shownAt(25, 7, 5), "12.00");

  type("8");
  press(key::Esc);  // no total: Hours Watched starts empty
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(shownAt(25, 7, 5), "     ");

  type("8");
  press(key::Esc);
  press(key::F10);
  invoice();
  const auto slot = state.currentChild.slot(1);
  EXPECT_EQ(records::ReadSingle(slot, records::payment::hours), 8.0f);  // stored all the same
  EXPECT_EQ(state.currentChild.balanceOwed(), 0.0L);
}

TEST_F(InvoiceScreenTest, EscChangesNothingAndPrintsNothing) {
  const records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L);
  haveChildren({child});
  type("X");
  press(key::Tab, 6);
  type("50");
  press(key::Tab);
  press(key::Esc);
  invoice();
  EXPECT_EQ(state.formResult, kit::Escaped);
  EXPECT_EQ(Bytes(state.currentChild), Bytes(child));
  EXPECT_EQ(Bytes(state.roster.at(1)), Bytes(child));
  EXPECT_EQ(childFile(), Bytes(child));
  EXPECT_TRUE(printer->jobs().empty());
  EXPECT_TRUE(printer->allBytes().empty());
  EXPECT_FALSE(printer->inJob());
}

// Only the whole word "HOURLY" gets the weekly-hours window and an editable Hours Watched;
// only the whole word "WEEKLY" starts Amount Due at the rate.
TEST_F(InvoiceScreenTest, RateUnitsOtherThanTheTwoWords) {
  for (const char* unit : {"Hourly", "hourly", "H", "weekly", "WEEKL", ""}) {
    SCOPED_TRACE(unit);
    haveChildren({Child("AMY SMITH", 85.0L, unit)});
    press(key::Tab, 3);  // name, period, through: on to Amount Due
    EXPECT_TRUE(runOut([&] { invoice(); }));
    EXPECT_EQ(backend.shown().textDump().find("Weekly Hours"), std::string::npos);
    EXPECT_EQ(backend.shown().cursorRow(), 10);
    EXPECT_EQ(shownAt(27, 10, 6).substr(0, 4), "0.00");
  }
}

TEST_F(InvoiceScreenTest, EditedNoteLinesArePrintedButNotKept) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY")});
  press(key::Tab, 9);  // Line 2
  type("OPEN");
  press(key::F10);
  invoice();
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& page = printer->jobs()[0];
  EXPECT_NE(page.find("\r\nOPEN"), std::string::npos);
  EXPECT_EQ(page.find("CLOSED ON LABOR DAY"), std::string::npos);
  EXPECT_EQ(state.notes.get(records::notes::line(2)), "CLOSED ON LABOR DAY");

  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(shownAt(15, 20, 19), "CLOSED ON LABOR DAY");
}

TEST_F(InvoiceScreenTest, PrinterNotReadyAndEscEndsBeforeTheForm) {
  const records::ChildRecord child = Child("BEN JONES", 2.5L, "HOURLY");
  haveChildren({child});
  printer->setStatus(0x10);
  press(key::Esc);  // leaves message 5
  invoice();
  const std::string shown = backend.shown().textDump();
  EXPECT_NE(shown.find(" Invoice "), std::string::npos);
  EXPECT_EQ(shown.find("Weekly Hours"), std::string::npos);
  EXPECT_EQ(shown.find("Childs Name"), std::string::npos);
  EXPECT_EQ(shown.find("SUNNY DAYS"), std::string::npos);
  EXPECT_EQ(Bytes(state.currentChild), Bytes(child));
  EXPECT_EQ(childFile(), Bytes(child));
  EXPECT_EQ(printer->jobsBegun(), 0);
  EXPECT_TRUE(printer->allBytes().empty());
}

TEST_F(InvoiceScreenTest, HelpOnEveryField) {
  haveChildren({Child("BEN JONES", 2.5L, "HOURLY")});
  const char* kProvided = " THIS INFORMATION IS AUTOMATICLY PROVIDED BY THE PROGRAM";
  const char* kNotes = " YOU MAY EDIT AND/OR CHANGE ANY OF THE NOTE FIELDS FOR PRINTING";
  const char* help[] = {kProvided,
                        " ENTER THE START DATE OF THE CURRENT BILLING PERIOD",
                        " ENTER THE ENDING DATE OF THE CURRENT BILLING PERIOD",
                        " ENTER THE TOTAL HOURS WATCHED DURRING THIS BILLING PERIOD",
                        kProvided,
                        kProvided,
                        kProvided,
                        " ENTER THE AMOUT PAID TO YOU HERE.",
                        kProvided,
                        kNotes,
                        kNotes,
                        kNotes,
                        kNotes};
  for (int tabs = 0; tabs < 13; ++tabs) {
    press(key::Esc);  // the weekly-hours window: Hours Watched is active all the same
    press(key::Tab, tabs);
    press(key::F1);
    EXPECT_TRUE(runOut([&] { invoice(); }));
    EXPECT_NE(backend.shown().textDump().find(help[tabs]), std::string::npos) << tabs;
  }
}

// Keys read by the help box and the printer box are not the invoice form's: no amount is
// worked out or drawn over the box.
TEST_F(InvoiceScreenTest, TabInTheHelpBoxOrThePrinterBoxComputesNothing) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  press(key::Tab, 6);
  press(key::F1);
  EXPECT_TRUE(runOut([&] { invoice(); }));
  const std::string help = backend.shown().textDump();
  press(key::Tab, 6);
  press(key::F1);
  press(key::Tab);
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(backend.shown().textDump(), help);

  printer->setStatusSequence({0x90, 0x10, 0x10});
  press(key::F10);
  EXPECT_TRUE(runOut([&] { invoice(); }));
  const std::string offered = backend.shown().textDump();
  printer->setStatusSequence({0x90, 0x10, 0x10});
  press(key::F10);
  press(key::Tab);
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(backend.shown().textDump(), offered);
}

TEST_F(InvoiceScreenTest, AFullRecordIsRefusedBeforeThePrinterCheck) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY");
  for (int k = 1; k <= 53; ++k) AddPayment(child, "Jan 5, 1996", 1.0L);
  haveChildren({child});
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_NE(backend.shown().textDump().find("All 53 payment entries"), std::string::npos);
  EXPECT_NE(backend.shown().textDump().find("with: xfer4 close-year YEAR"), std::string::npos);

  press(key::Enter);
  invoice();
  EXPECT_EQ(Bytes(state.currentChild), Bytes(child));
  EXPECT_EQ(childFile(), Bytes(child));
  EXPECT_EQ(printer->statusQueries(), 0);
  EXPECT_EQ(printer->jobsBegun(), 0);
}

TEST_F(InvoiceScreenTest, PrinterOffLineAtF10IsReportedAndThePrintoutOfferedAgain) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  printer->setStatusSequence({0x90, 0x10, 0x90});  // ready, gone off line, back
  press(key::F10);
  EXPECT_TRUE(runOut([&] { invoice(); }));
  testing_support::ExpectGolden("billing/print_retry.txt",
                                testing_support::ScreenGoldenText(backend.shown()));
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(InvoiceScreenTest, TryAgainPrintsOnceThePrinterIsBack) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  printer->setStatusSequence({0x90, 0x10, 0x90});
  press(key::F10);
  press(key::Enter);  // Try again
  invoice();
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_EQ(state.currentChild.paymentCount(), 1);
  EXPECT_EQ(childFile(), Bytes(state.currentChild));
}

TEST_F(InvoiceScreenTest, AFailedWriteStoresThePaymentOnceWhateverTheUserChooses) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  printer->failWritesAfter(100);
  press(key::F10);
  press(key::Enter);  // Try again: the printer still takes nothing
  press(key::Esc);    // then give up
  invoice();
  EXPECT_TRUE(printer->jobs().empty());
  EXPECT_EQ(printer->jobsBegun(), 2);
  EXPECT_FALSE(printer->inJob());
  EXPECT_EQ(state.currentChild.paymentCount(), 1);
  EXPECT_LT(state.currentChild.paidYearToDate(), 1e-20L);
  EXPECT_TRUE(state.currentChild.slotFree(2));
  EXPECT_EQ(childFile(), Bytes(state.currentChild));
}

}  // namespace
}  // namespace billing_test
