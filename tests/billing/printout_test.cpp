// Printed invoices, byte for byte against reviewed golden printouts.
#include <gtest/gtest.h>

#include "billing/invoice.h"
#include "tests/billing/billing_fixture.h"

namespace billing_test {
namespace {

// Emphasis on and off, as a nine-pin driver sends them.
records::PrinterDriver EmphasisDriver() {
  records::PrinterDriver d;
  // The escape byte and the letter are separate literals because a hex escape swallows every hex
  // digit after it. E and F are hex digits, so "\x1bE" would be read as the single value 0x1BE.
  records::StoreCut(d.bytes, records::PrinterDriver::kBlockStart,
                    "\x1b"
                    "E");
  records::StoreCut(d.bytes, records::PrinterDriver::kBlockEnd,
                    "\x1b"
                    "F");
  return d;
}

// The tests hand bill a child and the field texts of an invoice, get the page back as one string,
// and compare it whole with a golden or search it for the lines that matter.
class PrintoutTest : public BillingTest {
 protected:
  // Records the payment and prints the page, as F10 on the invoice does.
  std::string bill(const records::ChildRecord& child, const billing::InvoiceValues& v) {
    haveChildren({child});
    // Recording comes first because the receipt rows are printed from the child's entries: a child
    // without earlier payments still gets a row, for the payment made here. Both calls work on
    // state, which haveChildren has to fill beforehand.
    billing::RecordPayment(state, v);
    billing::PrintInvoice(state, v);
    // An ASSERT would not compile here, as it returns without a value, so the test runs on after a
    // failure and the return below has to allow for an empty job list.
    EXPECT_EQ(printer->jobs().size(), 1u);
    EXPECT_FALSE(printer->inJob());
    return printer->jobs().empty() ? std::string() : printer->jobs().front();
  }

  // The amounts agree with each other: 85.00 + 10.00 = 95.00, less 50.00 paid leaves 45.00. They
  // are field texts and are not worked out from the child, so a test that changes one has to
  // change those that depend on it.
  static billing::InvoiceValues Weekly() {
    billing::InvoiceValues v;
    v.periodFrom = "09231996";
    v.periodThrough = "09271996";
    v.amountDue = "85.00";
    v.amountPastDue = "10.00";
    v.total = "95.00";
    v.amountPaid = "50.00";
    v.balanceOwed = "45.00";
    // The lines differ on purpose: 26 characters padded with 19 blanks to 45, a short one, an
    // empty one between two others, and a last one.
    v.noteLines = {std::string("THANK YOU FOR YOUR PAYMENT") + std::string(19, ' '),
                   "CLOSED ON LABOR DAY", "", "PAYMENT IS DUE ON MONDAYS"};
    return v;
  }
};

TEST_F(PrintoutTest, WeeklyChildWithTheDriversControlStrings) {
  state.currentDriver = EmphasisDriver();
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L);
  AddPayment(child, "Sep 23, 1996", 40.0L);
  const std::string page = bill(child, Weekly());
  testing_support::ExpectPrinterGolden("billing/weekly.prn", page);
  // 22 is the two control bytes, the 18 characters of the name and the line end.
  EXPECT_EQ(page.substr(0, 22),
            "\x1b"
            "ESUNNY DAYS DAYCARE\r\n");
  // The search is case-sensitive, so the MONDAYS of the note lines does not match; only a weekday
  // label would.
  EXPECT_EQ(page.find("Monday"), std::string::npos);
}

TEST_F(PrintoutTest, HourlyChildCarriesTheHoursOfTheEntry) {
  // Four days of 8.00 and one of 7.50 make 39.50 hours, which at 2.50 comes to 98.75, paid in
  // full.
  billing::InvoiceValues v = Weekly();
  v.hoursWatched = "39.50";
  v.weekdayHours = {"8.00", "8.00", "8.00", "8.00", "7.50", "0.00", "0.00"};
  v.amountDue = "98.75";
  v.amountPastDue = "0.00";
  v.total = "98.75";
  v.amountPaid = "98.75";
  v.balanceOwed = "0.00";
  const std::string page = bill(Child("BEN JONES", 2.5L, "HOURLY"), v);
  testing_support::ExpectPrinterGolden("billing/hourly.prn", page);
  // The weekdays stand in two columns to the right of the amounts, with TOTAL under Sunday in the
  // second.
  EXPECT_NE(
      page.find("Amount Due      : $ 98.75     Monday    :   8.00     Friday    :   7.50\r\n"),
      std::string::npos);
  EXPECT_NE(page.find("     TOTAL     :  39.50\r\n"), std::string::npos);
}

// Paid by the hour but not "HOURLY": neither the page nor the entry carries hours.
TEST_F(PrintoutTest, OnlyTheWholeWordHourlyPrintsAndStoresTheHours) {
  // The hours are filled in so that their absence from the page and the entry comes from the rate
  // unit, not from empty fields.
  billing::InvoiceValues v = Weekly();
  v.hoursWatched = "40.00";
  v.weekdayHours = {"8.00", "8.00", "8.00", "8.00", "8.00", "0.00", "0.00"};
  const std::string page = bill(Child("BEN JONES", 2.5L, "Hourly"), v);
  EXPECT_NE(page.find("Amount Due      : $ 85.00\r\n"), std::string::npos);
  EXPECT_EQ(page.find("Monday"), std::string::npos);
  EXPECT_EQ(page.find("TOTAL"), std::string::npos);
  for (std::size_t d = 0; d < records::kWeekdays; ++d)
    EXPECT_EQ(records::ReadSingle(state.currentChild.slot(1), records::payment::hours + 4 * d),
              0.0f);
}

TEST_F(PrintoutTest, FirstInvoiceHasOneReceiptRowWithTheLeftColumnOnly) {
  const std::string page = bill(Child("AMY SMITH", 85.0L, "WEEKLY"), Weekly());
  testing_support::ExpectPrinterGolden("billing/first_invoice.prn", page);
  const std::string rule(80, '_');
  // The unused right column leaves 11 blanks after the amount, and the rule following at once
  // shows that no second row was printed.
  EXPECT_NE(page.find("Sep 30, 1996         $ 50.00" + std::string(11, ' ') + "\r\n" + rule),
            std::string::npos);
  // Empty control strings: the heading starts with the text, the closing lines are empty.
  EXPECT_EQ(page.substr(0, 20), "SUNNY DAYS DAYCARE\r\n");
  EXPECT_NE(page.find("62701\r\n1-(217)-555-0123\r\n\r\nChilds Name"), std::string::npos);
}

TEST_F(PrintoutTest, ThirdInvoiceHasAFullRowAndALeftColumn) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L);
  AddPayment(child, "Sep 16, 1996", 85.0L);
  AddPayment(child, "Sep 23, 1996", 75.0L);
  testing_support::ExpectPrinterGolden("billing/third_invoice.prn", bill(child, Weekly()));
}

// The 53rd payment, this invoice's own, is a receipt row of its own after 26 full rows.
TEST_F(PrintoutTest, FiftyThirdInvoiceListsItsOwnPayment) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L);
  // The day k % 28 + 1 stays within 1 to 28, and the amounts rise by 0.25 from 20.25 to 33.00, so
  // no two are alike. The 33.00 searched for below is the 52nd payment, at the right end of row
  // 26.
  for (int k = 1; k <= 52; ++k)
    AddPayment(child, "Sep " + std::to_string(k % 28 + 1) + ", 1995", 20.0L + k / 4.0L);
  const std::string page = bill(child, Weekly());
  testing_support::ExpectPrinterGolden("billing/fifty_third_invoice.prn", page);
  EXPECT_NE(page.find("$ 33.00\r\nSep 30, 1996         $ 50.00" + std::string(11, ' ') + "\r\n" +
                      std::string(80, '_')),
            std::string::npos);
  // The 52 payments of 1995 are not this year's: only this invoice's 50.00 is.
  EXPECT_NE(page.find("Year To Date : $ 50.00\r\n"), std::string::npos);
}

// Amounts of a thousand and more are printed whole and push the rest of their line right;
// amounts that fit six characters keep their columns.
TEST_F(PrintoutTest, LargeAmountsArePrintedWhole) {
  // 999.99 just fits six characters and 1000.00 is the first to need seven. The sums hold: 999.99
  // + 1000.00 = 1999.99, less 3234.55 gives -1234.56.
  billing::InvoiceValues v = Weekly();
  v.hoursWatched = "40.00";
  v.weekdayHours = {"8.00", "8.00", "8.00", "8.00", "8.00", "0.00", "0.00"};
  v.amountDue = "999.99";
  v.amountPastDue = "1000.00";
  v.total = "1999.99";
  v.amountPaid = "3234.55";
  v.balanceOwed = "-1234.56";
  const std::string page = bill(Child("BEN JONES", 25.0L, "HOURLY"), v);
  const char* lines[] = {
      "Amount Due      : $999.99     Monday    :   8.00     Friday    :   8.00\r\n",
      "Amount Past Due : $1000.00     Tuesday   :   8.00     Saturday  :   0.00\r\n",
      "Total Due       : $1999.99     Wednesday :   8.00     Sunday    :   0.00\r\n",
      "Amount Paid     : $3234.55     Thursday  :   8.00     TOTAL     :  40.00\r\n",
      "Balance Owed    : $-1234.56\r\n",
      "Sep 30, 1996         $3234.55           \r\n",
      "Total Amount Paid Year To Date : $3234.55\r\n",
      "Total Amount Outstanding       : $-1234.56\r\n",
  };
  for (const char* line : lines) EXPECT_NE(page.find(line), std::string::npos) << line;
}

// A January invoice counts this January's payments, not December's.
TEST_F(PrintoutTest, YearToDateStartsAgainInJanuary) {
  records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L);
  AddPayment(child, "Dec 23, 1996", 85.0L);
  AddPayment(child, "Dec 30, 1996", 75.0L);
  // The clock has to be set before bill, since the new entry takes its date from it and the page's
  // year to date counts only that year's payments. Here that is 50.00, while the stored total is
  // 85 + 75 + 50 = 210.
  clock.set({1997, 1, 6, 9, 0, 0});
  const std::string page = bill(child, Weekly());
  EXPECT_NE(page.find("Dec 30, 1996         $ 75.00\r\nJan 6, 1997"), std::string::npos);
  EXPECT_NE(page.find("Total Amount Paid Year To Date : $ 50.00\r\n"), std::string::npos);
  EXPECT_EQ(state.currentChild.paidYearToDate(), 210.0L) << "the stored total runs on";
}

TEST_F(PrintoutTest, EmptyPeriodAndEmptyAmounts) {
  billing::InvoiceValues v;
  const std::string page = bill(Child("AMY SMITH", 0.0L, ""), v);
  testing_support::ExpectPrinterGolden("billing/empty_period.prn", page);
  // An empty date keeps its slashes, with blanks in place of the two, two and four digits.
  EXPECT_NE(page.find("Period Covered  :   /  /      Through   :   /  /    \r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace billing_test
