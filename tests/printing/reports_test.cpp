// The three reports, byte for byte against reviewed golden printouts.
#include <gtest/gtest.h>

#include "printing/printing.h"
#include "records/real48.h"
#include "tests/printing/printing_fixture.h"
#include "tests/support/golden.h"

namespace {

using printing_testing::ChildWithPayments;
using printing_testing::PrintingFixture;
using printing_testing::SampleChild;
using printing_testing::SampleProvider;
using printing_testing::SetPayment;
using testing_support::ExpectPrinterGolden;

// A report has to begin and finish exactly one job. A failed ASSERT leaves only this helper, so
// the calling test goes on to its remaining checks.
void ExpectPrintout(const PrintingFixture& f, const std::string& name) {
  ASSERT_EQ(f.printer->jobs().size(), 1u);
  EXPECT_FALSE(f.printer->inJob());
  ExpectPrinterGolden("printing/" + name + ".prn", f.job());
}

TEST(ChildList, EmptyRosterPrintsTheHeadingAndTheFormFeed) {
  PrintingFixture f;
  f.state.provider = SampleProvider();
  printing::PrintChildList(f.state);
  ExpectPrintout(f, "child_list_empty");
  // The printout opens with four bytes, ESC, @, CR and LF, even when there is no child to list.
  EXPECT_EQ(f.job().substr(0, 4), "\x1b@\r\n");
  EXPECT_EQ(f.state.roster.currentIndex(), 0u);
}

TEST(ChildList, OneBlockPerChildInRosterOrderLeavingTheLastChildCurrent) {
  PrintingFixture f;
  f.state.provider = SampleProvider();
  f.state.roster.addRecord(SampleChild("Amy Smith"));
  f.state.roster.addRecord(SampleChild("Zoe Adams"));  // after Amy: roster order, not by name
  printing::PrintChildList(f.state);
  ExpectPrintout(f, "child_list_two");
  // Roster positions count from 1, so after two children the index is 2, while the empty roster
  // above stays at 0. Printing the list moves the current child, and callers must not expect their
  // earlier choice to survive it.
  EXPECT_EQ(f.state.roster.currentIndex(), 2u);
  EXPECT_EQ(f.state.currentChild, SampleChild("Zoe Adams"));
}

TEST(ChildList, ABlankRecordPrintsSpacesThroughThePictures) {
  PrintingFixture f;
  f.state.roster.addRecord(records::ChildRecord{});
  printing::PrintChildList(f.state);
  ExpectPrintout(f, "child_list_blank");
}

TEST(InformationSheet, EveryFieldAndTheShotTable) {
  PrintingFixture f;
  f.state.provider = SampleProvider();
  f.state.currentChild = SampleChild("Amy Smith");
  printing::PrintInformationSheet(f.state);
  ExpectPrintout(f, "information_sheet");
}

TEST(InformationSheet, ANewChildRecordWithALargeRate) {
  PrintingFixture f;
  f.state.currentChild = records::ChildRecord::NewChild();
  // 1234.5 has an exact binary form, so the rounding leaves it unchanged and the printed cents
  // come out as 50.
  f.state.currentChild.setRateAmount(records::RoundToReal48(1234.5L));
  printing::PrintInformationSheet(f.state);
  ExpectPrintout(f, "information_sheet_new_child");
  // Age 0 is one digit; the birthday label follows 26 spaces later, in column 48.
  EXPECT_NE(
      f.job().find("AGE               : 0" + std::string(26, ' ') + "Birthday :   -  -    \r\n"),
      std::string::npos);
  EXPECT_NE(f.job().find("Rate              : $1234.50      "), std::string::npos);
}

TEST(PaymentHistory, Layouts) {
  struct Case {
    const char* golden;
    records::ChildRecord child;
  };
  records::ChildRecord all = ChildWithPayments({});
  // The day k % 28 + 1 stays within 1 to 28, so each date exists: slot 27 gets Sep 28, slot 28
  // gets Sep 1 and slot 53 gets Sep 26. The amount equals the slot number, so a payment printed in
  // the wrong place shows in the golden file.
  for (int k = 1; k <= 53; ++k)
    SetPayment(all, k, "Sep " + std::to_string(k % 28 + 1) + ", 1996", k);
  records::ChildRecord large = ChildWithPayments({1});
  // Slot 1 is filled already; this replaces its date and amount with a figure of four digits
  // before the point.
  SetPayment(large, 1, "Feb 2, 1996", records::RoundToReal48(1234.56L));
  large.setPaidYearToDate(2500.0L);
  const Case cases[] = {
      {"payments_none", ChildWithPayments({})},
      {"payments_three", ChildWithPayments({1, 2, 3})},
      {"payments_gap", ChildWithPayments({1, 3, 4})},
      {"payments_all_slots", all},
      {"payments_last_two_slots", ChildWithPayments({52, 53})},  // 53 as 52's partner
      {"payments_large_amounts", large},
      {"payments_blank_record", records::ChildRecord{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // Each case needs its own fixture, since the printout check accepts one finished job and no
    // more.
    PrintingFixture f;
    f.state.provider = SampleProvider();
    // The history is printed from the current child alone, so nothing is added to the roster.
    f.state.currentChild = c.child;
    printing::PrintPaymentHistory(f.state);
    ExpectPrintout(f, c.golden);
  }
}

}  // namespace

namespace {

// The total paid this year counts the payments entered in the report's year only.
TEST(PaymentHistory, YearToDateCountsTheReportsYear) {
  // One payment falls in 1995 and two in 1996. A report made in 1995 totals 85.00, one made in
  // 1996 totals 40.00 + 1234.56 = 1274.56, and one made in 1997 finds nothing to count.
  records::ChildRecord child = ChildWithPayments({});
  SetPayment(child, 1, "Dec 18, 1995", 85.0L);
  SetPayment(child, 2, "Jan 8, 1996", 40.0L);
  SetPayment(child, 3, "Feb 5, 1996", 1234.56L);
  // Amounts are padded on the left to six characters and grow beyond that when they must, hence
  // two spaces before 0.00 and none before 1274.56. The line end belongs to the match, so extra
  // digits would not pass.
  for (const auto& [year, total] : {std::pair{1995, "$ 85.00\r\n"}, std::pair{1996, "$1274.56\r\n"},
                                    std::pair{1997, "$  0.00\r\n"}}) {
    SCOPED_TRACE(year);
    PrintingFixture f;
    // The report takes its year from the clock, which therefore has to be set before printing.
    f.clock.set({year, 3, 4, 10, 30, 0});
    f.state.currentChild = child;
    printing::PrintPaymentHistory(f.state);
    EXPECT_NE(f.job().find(" Total Amount Paid Year To Date : " + std::string(total)),
              std::string::npos);
  }
}

}  // namespace
