// The invoice command on a scripted keyboard: its screens, the amounts as the user sees
// them, and what F10 and Esc leave in memory, on disk and on the printer.
#include <gtest/gtest.h>

#include <cmath>

#include "billing/billing.h"
#include "billing/invoice.h"
#include "kit/field_view.h"
#include "tests/billing/billing_fixture.h"
#include "tests/support/file_size_limit.h"

namespace billing_test {
namespace {

class InvoiceScreenTest : public BillingTest {
 protected:
  // The shown screen's amount fields: due, past due, total, paid, balance.
  std::string amounts() const {
    std::string out;
    for (int row : {10, 11, 12, 14, 16}) out += shownAt(27, row, 7) + "|";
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
  EXPECT_EQ(amounts(), "  85.00|  10.00|       |       |       |");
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
  EXPECT_EQ(amountsAfter([&] { week(); }), "   0.00|   0.00|       |       |       |");
  EXPECT_EQ(amountsAfter([&] {
              week();
              press(key::Tab);
            }),
            " 100.00|   0.00|   0.00|       |   0.00|");
  EXPECT_EQ(amountsAfter([&] {
              week();
              press(key::Tab, 2);
            }),
            " 100.00|   0.00| 100.00|       | 100.00|");
  // Shift+Tab and Enter compute nothing.
  EXPECT_EQ(amountsAfter([&] {
              week();
              press(key::Enter);
              press(key::ShiftTab);
            }),
            "   0.00|   0.00|       |       |       |");
}

TEST_F(InvoiceScreenTest, F10StoresPrintsAndRewritesTheChildFile) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  press(key::Tab);
  type("09231996");  // full: the colour look takes the next digit on to Through
  type("09271996");
  press(key::Tab, 4);  // due, past due, total, paid
  type("50");
  press(key::F10);
  invoice();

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

TEST_F(InvoiceScreenTest, WeeklyHoursLeftWithF10AsWithContinue) {
  haveChildren({Child("BEN JONES", 2.5L, "HOURLY")});
  type("8");
  press(key::Tab);
  type("4");
  press(key::F10);  // as Continue
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(shownAt(25, 7, 5), "12.00");
}

// Esc in the weekly-hours window leaves the whole invoice: no hours are kept beside a
// total of 0.00, nothing is stored or printed.
TEST_F(InvoiceScreenTest, WeeklyHoursLeftWithEscLeavesTheInvoice) {
  const records::ChildRecord child = Child("BEN JONES", 2.5L, "HOURLY");
  haveChildren({child});
  type("8");
  press(key::Esc);
  press(key::F10);  // would finish the invoice form, were it shown
  invoice();
  EXPECT_EQ(backend.shown().textDump().find("Childs Name"), std::string::npos);
  EXPECT_EQ(Bytes(state.currentChild), Bytes(child));
  EXPECT_EQ(childFile(), Bytes(child));
  EXPECT_TRUE(printer->allBytes().empty());
  EXPECT_FALSE(printer->inJob());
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
    press(key::F10);  // the weekly-hours window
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
  // While the box waits, the payment is already in the child file.
  EXPECT_EQ(state.currentChild.paymentCount(), 1);
  EXPECT_EQ(childFile(), Bytes(state.currentChild));
}

// A payment that is not on disk gets no receipt: a failed save is reported, then the user
// may try the save again, give the payment up or keep it for later; nothing is printed
// unless the save got through.
TEST_F(InvoiceScreenTest, AFailedSavePrintsNothing) {
  const records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L);
  haveChildren({child});
  {
    const testing_support::FileSizeLimit full(1000);
    press(key::F10);
    EXPECT_TRUE(runOut([&] { invoice(); }));
    const std::string saveBox = backend.shown().textDump();
    EXPECT_NE(saveBox.find("could not be saved"), std::string::npos) << saveBox;
    press(key::F10);
    press(key::Enter);  // the save's box
    EXPECT_TRUE(runOut([&] { invoice(); }));
    EXPECT_NE(backend.shown().textDump().find("Try the save again"), std::string::npos);
  }

  struct Case {
    const char* name;
    std::vector<int> answers;  // in the question after the save's box
    int paymentCount;          // in memory afterwards
    const char* note;          // the bottom line's, after the command
  };
  const Case cases[] = {
      {"kept for now", {key::Esc}, 1, "Not printed: the payment is not saved yet"},
      {"tried again, then kept",
       {key::Enter, key::Enter, key::Esc},
       1,
       "Not printed: the payment is not saved yet"},
      {"given up", {key::Alt('L')}, 0, "The payment was not recorded and the invoice not printed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    haveChildren({child});
    state.unsavedChildren.reset();
    press(key::F10);
    press(key::Enter);
    for (int k : c.answers) press(k);
    {
      const testing_support::FileSizeLimit full(1000);
      invoice();
    }
    EXPECT_TRUE(printer->allBytes().empty());
    EXPECT_FALSE(printer->inJob()) << "the job the ready check began is dropped";
    EXPECT_EQ(childFile(), Bytes(child));
    EXPECT_EQ(state.roster.at(1).paymentCount(), c.paymentCount);
    EXPECT_EQ(state.printer.takeDeliveryNote(), c.note);
  }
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

// Typing over a pre-filled amount: the first digit or sign replaces it, a key that moves
// inside the field keeps it for editing, and every key refused sounds the bell.
TEST_F(InvoiceScreenTest, TypingOverPrefilledAmounts) {
  struct Case {
    const char* name;
    const char* unit;
    int tabs;  // from Childs Name to the field
    std::vector<int> keys;
    const char* shown;  // the field once left with Tab
    int bells;
  };
  const std::vector<int> k100{'1', '0', '0'};
  const Case cases[] = {
      {"100 over 85.00", "WEEKLY", 3, k100, " 100.00", 0},
      {"950 over Past Due 10.00", "WEEKLY", 4, {'9', '5', '0'}, " 950.00", 0},
      {"four digits", "WEEKLY", 3, {'1', '2', '3', '4', '.', '5', '6'}, "1234.56", 0},
      {"a fifth digit is refused", "WEEKLY", 3, {'1', '2', '3', '4', '5'}, "1234.00", 1},
      {"a third decimal is refused", "WEEKLY", 3, {'1', '.', '2', '5', '9'}, "   1.25", 1},
      {"a letter is refused and the rule waits", "WEEKLY", 3, {'x', '7'}, "   7.00", 1},
      {"a sign first", "WEEKLY", 4, {'-', '2', '0'}, " -20.00", 0},
      {"a point first", "WEEKLY", 3, {'.', '5'}, "   0.50", 0},
      {"Right keeps the value", "WEEKLY", 3, {key::Right, '0'}, "  80.00", 0},
      {"End keeps the value", "WEEKLY", 3, {key::End, key::Backspace, '5'}, "  85.05", 0},
      {"Delete keeps the value", "WEEKLY", 3, {key::Delete, '9'}, "   9.00", 0},
      {"Home keeps the value", "WEEKLY", 3, {key::Home, '7'}, "  75.00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    haveChildren({Child("AMY SMITH", 85.0L, c.unit, 10.0L)});
    const int bellsBefore = backend.bells();
    press(key::Tab, c.tabs);
    for (int k : c.keys) press(k);
    press(key::Tab);
    const int row = c.tabs == 3 ? 10 : 11;
    EXPECT_TRUE(runOut([&] { invoice(); }));
    EXPECT_EQ(shownAt(27, row, 7), c.shown);
    EXPECT_EQ(backend.bells() - bellsBefore, c.bells);
  }
}

TEST_F(InvoiceScreenTest, TypingOverPrefilledHours) {
  const struct {
    std::vector<int> keys;
    const char* shown;
    int bells;
  } cases[] = {
      {{'1', '7', '0'}, "17.00", 1},  // two integer digits: the third is refused aloud
      {{'3', '9', '.', '5'}, "39.50", 0},
      {{key::Right, '3'}, "43.50", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    haveChildren({Child("BEN JONES", 2.5L, "HOURLY")});
    enterWeek({"8", "8", "8", "8", "10.5", "", ""});  // 42.50
    const int bellsBefore = backend.bells();
    press(key::Tab, 3);
    for (int k : c.keys) press(k);
    press(key::Tab);
    EXPECT_TRUE(runOut([&] { invoice(); }));
    EXPECT_EQ(shownAt(25, 7, 5), c.shown);
    EXPECT_EQ(backend.bells() - bellsBefore, c.bells);
  }
}

// Amounts of a thousand and more fit the fields; a negative one shows its sign; a total
// too wide even so is shown with the marker, kept whole and printed whole.
TEST_F(InvoiceScreenTest, AmountsOfAThousandAndMore) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  press(key::Tab, 3);
  type("1234.5");
  press(key::Tab, 3);  // past due, total, paid
  type("1500");
  press(key::Tab);
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(amounts(), "1234.50|  10.00|1244.50|1500.00|-255.50|");

  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  press(key::Tab, 3);
  type("9999.9");
  press(key::Tab, 3);
  type("9");
  press(key::Tab);  // the screen as the last Tab leaves it
  press(key::F10);
  invoice();
  const std::string moreLeft(1, static_cast<char>(kit::field::kMoreLeft));
  EXPECT_EQ(shownAt(27, 12, 7), moreLeft + "009.90");
  const std::string moreRight(1, static_cast<char>(kit::field::kMoreRight));
  EXPECT_EQ(shownAt(27, 16, 7), "10000." + moreRight) << "being edited: the start is shown";
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_NE(printer->jobs()[0].find("Total Due       : $10009.90\r\n"), std::string::npos);
  EXPECT_NE(printer->jobs()[0].find("Balance Owed    : $10000.90\r\n"), std::string::npos);
  EXPECT_EQ(state.currentChild.balanceOwed(), records::RoundToReal48(10000.90L));
}

// A damaged rate (no six-byte real holds it) counts as 0.00 and the bottom line says so,
// for a weekly child and for one paid by the hour.
TEST_F(InvoiceScreenTest, AnUnreadableRateCountsAsZero) {
  const long double damaged[] = {HUGE_VALL, -HUGE_VALL, static_cast<long double>(NAN),
                                 std::ldexp(1.0L, 200)};
  const auto bottomLine = [&] { return shownAt(13, 25, 60); };
  for (long double rate : damaged) {
    SCOPED_TRACE(static_cast<double>(rate));
    services::DrawFrame(ui);
    records::ChildRecord weekly = Child("AMY SMITH", 0.0L, "WEEKLY", 10.0L);
    weekly.setRateAmount(rate);
    haveChildren({weekly});
    EXPECT_TRUE(runOut([&] { invoice(); }));
    EXPECT_EQ(amounts(), "   0.00|  10.00|       |       |       |");
    EXPECT_NE(bottomLine().find("The stored rate could not be read"), std::string::npos);
  }

  services::DrawFrame(ui);
  records::ChildRecord hourly = Child("BEN JONES", 0.0L, "HOURLY");
  hourly.setRateAmount(HUGE_VALL);
  haveChildren({hourly});
  enterWeek({"8", "", "", "", "", "", ""});
  press(key::F10);
  invoice();
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_NE(printer->jobs()[0].find("Amount Due      : $  0.00"), std::string::npos);
  EXPECT_NE(bottomLine().find("The stored rate could not be read"), std::string::npos);
}

}  // namespace
}  // namespace billing_test
