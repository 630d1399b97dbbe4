// A billing run as brelo4 gathers and reviews it: the roster's children in their families'
// order, the visits as the run counts them, children left out and charges typed over.
#include "billing/run_review.h"

#include <gtest/gtest.h>

#include "billing/run_gathering.h"
#include "records/bill_run_inputs.h"
#include "records/real48.h"
#include "tests/billing/billing_fixture.h"
#include "tests/support/march_run.h"

namespace {

using ledger::Money;
using ledger::VisitState;

// The roster has Ben before Amy, and the family has them the other way round with a name between
// them that no roster record bears. The family's order wins and the absent name takes no number,
// so Ben is 1, not 2. Carl has no family and is his own account.
TEST(RunGathering, ChildrenComeByAccountAndAChildWithoutABillableRateIsNamed) {
  const std::vector<records::ChildRecord> roster{billing_test::Child("CARL WEST", 90, "WEEKLY"),
                                                 billing_test::Child("BEN SMITH", 3.25L, "HOURLY"),
                                                 billing_test::Child("DORA DAY", 5, "DAILY"),
                                                 billing_test::Child("AMY SMITH", 120, "WEEKLY")};
  ledger::Ledger books;
  books.families = {{"SMITH", {"AMY SMITH", "GONE SMITH", "BEN SMITH"}}};
  // Set so that the comparison of setups below has a value to carry over.
  books.setup.settings.blockFee = Money::Cents(500);
  const ledger::RunInputs inputs =
      records::RunInputsOf(roster, {}, books, march::Mar(25), march::Mar(29), march::Mar(29));
  std::vector<std::string> listed;
  for (const ledger::RunChild& c : inputs.children)
    listed.push_back(c.name + "|" + c.account + "|" + std::to_string(c.familyOrder) + "|" +
                     (c.hourly ? "hourly" : "weekly") + "|" +
                     ledger::AmountText(*ledger::RoundToCents(c.rate)));
  EXPECT_EQ(listed, (std::vector<std::string>{"CARL WEST|CARL WEST|0|weekly|90.00",
                                              "AMY SMITH|SMITH|0|weekly|120.00",
                                              "BEN SMITH|SMITH|1|hourly|3.25"}));
  EXPECT_EQ(inputs.setup, books.setup);
  // Dora's unit is neither weekly nor hourly: she is missing from the inputs above without an
  // error, and this list is where she is named.
  EXPECT_EQ(billing::NotBilled(roster), std::vector<std::string>{"DORA DAY"});
}

// Each visit is gathered alone, so index 0 is the one under test. None is dropped: an open, voided
// or flagged visit still reaches the run, and its state tells it apart.
TEST(RunGathering, AVisitCountsOnlyClosedAndLookedAt) {
  records::Visit closed;
  closed.childName = "BEN SMITH";
  closed.in = {march::Mar(25), 8 * 60};
  closed.out = records::Moment{march::Mar(25), 13 * 60};
  records::Visit open = closed;
  open.out.reset();
  records::Visit voided = closed;
  // Still has its time out, so being voided must outweigh being closed.
  voided.voided = true;
  records::Visit long_ = closed;
  // From 8:00 to 21:00 is 13 hours, against 5 for the closed visit, and comes back flagged
  // although it has an end.
  long_.out = records::Moment{march::Mar(25), 21 * 60};
  const struct {
    records::Visit visit;
    VisitState state;
  } cases[] = {{closed, VisitState::Closed},
               {open, VisitState::Open},
               {voided, VisitState::Voided},
               {long_, VisitState::Flagged}};
  for (const auto& c : cases) {
    const ledger::RunInputs inputs =
        records::RunInputsOf({billing_test::Child("BEN SMITH", 3.25L, "HOURLY")}, {c.visit},
                             ledger::Ledger{}, march::Mar(25), march::Mar(29), march::Mar(29));
    ASSERT_EQ(inputs.visits.size(), 1u) << static_cast<int>(c.state);
    EXPECT_EQ(inputs.visits[0].state, c.state) << static_cast<int>(c.state);
    EXPECT_EQ(inputs.visits[0].inMinute, 8 * 60);
  }
}

class RunReviewTest : public ::testing::Test {
 protected:
  // Worked out with no earlier entries, so nothing in it is posted yet. It totals 340.82, and the
  // tests state their totals as differences from that.
  const ledger::BillRun run = ledger::WorkOutRun(march::Inputs(25, 29), {});
};

TEST_F(RunReviewTest, AChildLeftOutTakesAllItsLinesOutOfTheTotal) {
  billing::RunReview review;
  review.leftOut.insert("SMITH Ben");
  const ledger::BillRun reviewed = billing::Reviewed(run, review);
  ASSERT_EQ(reviewed.lines.size(), 4u);
  // Ben's charge of 73.13 goes, and so does the 7.31 taken off for him, which therefore comes
  // back: 340.82 - 73.13 + 7.31 = 275.00.
  EXPECT_EQ(reviewed.total, Money::Cents(34082 - 7313 + 731));
  // Made from the untouched run, so Ben's line is still listed, marked as left out, although the
  // reviewed run no longer has it.
  const auto lines = billing::ReviewLines(run, review);
  EXPECT_NE(lines[1].find("left out"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[0].find("left out"), std::string::npos) << lines[0];
}

TEST_F(RunReviewTest, ATypedOverChargeKeepsTheWorkedOutValueBesideIt) {
  billing::RunReview review;
  // The typed amount is held under the line's key, not its position, and replaces that one line's
  // amount.
  review.typed[billing::KeyOf(run.lines[0])] = Money::Cents(10000);
  const ledger::BillRun reviewed = billing::Reviewed(run, review);
  EXPECT_EQ(reviewed.lines[0].amount, Money::Cents(10000));
  EXPECT_TRUE(reviewed.lines[0].billed.typedOver);
  EXPECT_EQ(reviewed.lines[0].billed.workedOut, Money::Cents(12000));
  EXPECT_FALSE(reviewed.lines[1].billed.typedOver);
  // Only the difference of 120.00 - 100.00 leaves the total, so no other line is worked out again
  // from the typed amount.
  EXPECT_EQ(reviewed.total, Money::Cents(34082 - 2000));
  EXPECT_EQ(billing::ReviewLines(run, review)[0],
            "SMITH Amy     tuition  Tuition Mar 25-31                  100.00  was 120.00");
}

TEST_F(RunReviewTest, APostedRunStaysPostedWhateverIsTypedOver) {
  ledger::Ledger books;
  auto entries = ledger::RunEntries(run, books, march::Mar(29));
  ASSERT_TRUE(entries);
  for (ledger::Entry& e : *entries) {
    // The number is taken from the entries already in the books, so each entry must be added
    // before the next one asks.
    e.number = ledger::NextEntryNumber(books.entries);
    books.entries.push_back(e);
  }
  // The same week worked out again, this time with its own entries in the books, which is what
  // marks it as posted.
  const ledger::BillRun again = ledger::WorkOutRun(march::Inputs(25, 29), books.entries);
  billing::RunReview review;
  review.typed[billing::KeyOf(again.lines[0])] = Money::Cents(1);
  const ledger::BillRun reviewed = billing::Reviewed(again, review);
  EXPECT_TRUE(reviewed.postedAlready);
  // The typed 0.01 is ignored: the total remains what was posted.
  EXPECT_EQ(reviewed.total, Money::Cents(34082));
  EXPECT_NE(billing::ReviewLines(again, review)[0].find("posted"), std::string::npos);
}

}  // namespace
