// The invoice built as pages from the records and the form's figures: the driver's codes
// as marked parts, the hours of an hourly child, and the year its total counts.
#include "pages/invoice.h"

#include <gtest/gtest.h>

#include "pages/printer_pages.h"
#include "tests/support/sample_records.h"

namespace {

using testing_support::SampleChild;
using testing_support::SampleProvider;
using testing_support::SetPayment;

// Only the two code blocks are filled in; the other bytes stay as a fresh PrinterDriver leaves
// them.
records::PrinterDriver Driver(const char* start, const char* end) {
  records::PrinterDriver d;
  records::StoreCut(d.bytes, records::PrinterDriver::kBlockStart, start);
  records::StoreCut(d.bytes, records::PrinterDriver::kBlockEnd, end);
  return d;
}

records::ChildRecord Paid(const char* entryDate) {
  records::ChildRecord child = SampleChild("Amy Smith");
  SetPayment(child, 1, "Dec 30, 1995", 20.0L);
  SetPayment(child, 2, entryDate, 30.0L);
  child.setPaymentCount(2);
  return child;
}

// The 30.00 here equals the second payment of Paid, so the figures agree with the record they are
// printed with.
pages::InvoiceFigures Figures(bool hoursShown) {
  pages::InvoiceFigures f;
  f.periodFrom = "12251995";
  f.periodThrough = "12291995";
  f.amountDue = f.total = f.amountPaid = 30.0L;
  f.hoursWatched = 12.0L;
  f.noteLines = {"THANK YOU", "", "", "CLOSED MONDAYS"};
  f.hoursShown = hoursShown;
  return f;
}

// Joins the readable text of the first page only; codes are left out because text() skips them.
// at(0) throws if the invoice has no page, which fails the test instead of reading past the end.
std::string AllText(const pages::Pages& pages) {
  std::string text;
  for (const pages::Line& line : pages.at(0).lines) text += line.text() + "\n";
  return text;
}

TEST(Invoice, TheDriversCodesAreSentAroundHeadingAndNotesAndNeverRead) {
  // The codes are written as two literals because a hex escape takes every hex digit after it:
  // "\x1bE" in one piece would be a single escape of three digits.
  const pages::Pages page = pages::Invoice(Paid("Dec 30, 1995"), SampleProvider(), Figures(false),
                                           Driver("\x1b"
                                                  "E",
                                                  "\x1b"
                                                  "F"),
                                           1996);
  const std::string bytes = pages::PrinterBytes(page);
  // 22 bytes are the two code bytes, the 18 characters of the name and CR LF, so nothing may be
  // sent ahead of the start code.
  EXPECT_EQ(bytes.substr(0, 22),
            "\x1b"
            "ESunny Days Daycare\r\n");
  EXPECT_NE(bytes.find("1-(217)-555-0123\r\n\x1b"
                       "F\r\nChilds Name"),
            std::string::npos);
  EXPECT_NE(bytes.find("\r\n\x1b"
                       "ETHANK YOU\r\n"),
            std::string::npos);
  // The second end code has to come before the form feed, on a line of its own after the last line
  // of the notes.
  EXPECT_NE(bytes.find("Purposes\r\n\x1b"
                       "F\r\n\f\r\n"),
            std::string::npos);
  EXPECT_EQ(AllText(page).find('\x1b'), std::string::npos);
  // The reader's text starts with the name itself: 18 characters and the newline make 19.
  EXPECT_EQ(AllText(page).substr(0, 19), "Sunny Days Daycare\n");
}

TEST(Invoice, HoursStandBesideTheAmountsOnlyWhenShown) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    const std::string text =
        AllText(pages::Invoice(Paid("Dec 30, 1995"), SampleProvider(), Figures(shown), {}, 1996));
    // Comparing the search result with the flag checks both directions: the hours must be there
    // when shown and must be gone when not.
    EXPECT_EQ(text.find("Amount Due      : $ 30.00     Monday    :   0.00") != std::string::npos,
              shown);
    EXPECT_EQ(text.find("TOTAL     :  12.00\n") != std::string::npos, shown);
    // With the newline in the pattern, this matches only when nothing follows the amount on its
    // line.
    EXPECT_EQ(text.find("Amount Due      : $ 30.00\n") != std::string::npos, !shown);
  }
}

TEST(Invoice, TheYearToDateIsTheLastEntrysYearOrThisYearWhenItCannotBeRead) {
  struct Case {
    const char* entryDate;
    const char* total;
  };
  const Case cases[] = {
      {"Dec 30, 1995", "Year To Date : $ 50.00\n"},  // both entries are of 1995
      {"Jan 2, 1996", "Year To Date : $ 30.00\n"},   // only the last one is of 1996
      {"", "Year To Date : $  0.00\n"},              // 1997's: neither
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entryDate);
    // The current year is given as 1997, which neither entry has, so a total of 0.00 can only come
    // from falling back to it. An unreadable date that was taken for 1995 would give at least
    // 20.00.
    const std::string text =
        AllText(pages::Invoice(Paid(c.entryDate), SampleProvider(), Figures(false), {}, 1997));
    EXPECT_NE(text.find(c.total), std::string::npos) << text;
  }
}

}  // namespace
