/*
 * Works out bills from the visits of a period, posts them to a ledger in memory and runs again to
 * see what the next run makes of them. WorkOutRun takes the inputs and the entries posted so far
 * and gives lines, entries to reverse and visits left out; RunEntries turns these into entries,
 * which Post numbers and appends. A later run knows of an earlier one through the entries alone,
 * so a test must hand books.entries on to it.
 */
#include "ledger/bill_run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ledger/family_change.h"
#include "ledger/run_figures.h"
#include "tests/support/march_run.h"

namespace {

using ledger::BillRun;
using ledger::ChargeKind;
using ledger::Entry;
using ledger::LineState;
using ledger::Money;
using march::Mar;

Money C(std::int64_t cents) {
  return Money::Cents(cents);
}

// Posts the run to the ledger as a store would: numbered, appended.
void Post(ledger::Ledger& books, const BillRun& run, const ledger::CalendarDate& date) {
  auto entries = ledger::RunEntries(run, books, date);
  ASSERT_TRUE(entries) << entries.message();
  for (Entry& e : *entries) {
    // The number is derived from the entries already in the ledger, so each entry must be appended
    // before the next one is numbered.
    e.number = ledger::NextEntryNumber(books.entries);
    books.entries.push_back(e);
  }
}

// "account child kind text amount state" of each line.
std::vector<std::string> Listed(const BillRun& run) {
  // The state is printed as a number and so hangs on the order of LineState: 0 is a new line, 1 a
  // line posted already and 2 a line that replaces a posted charge.
  std::vector<std::string> out;
  for (const auto& l : run.lines)
    out.push_back(l.account + "|" + l.child + "|" + std::string(ledger::ChargeKindName(l.kind)) +
                  "|" + l.text + "|" + ledger::AmountText(l.amount) + "|" +
                  std::to_string(static_cast<int>(l.state)));
  return out;
}

std::map<std::string, Money> PostedByAccount(const std::vector<Entry>& entries) {
  // A child's entry has no account, so its family is taken from the first five letters of the
  // child's name. That works for SMITH and JONES but not for a family name of another length.
  std::map<std::string, Money> by;
  for (const Entry& e : entries)
    by[e.account.empty() ? e.child.substr(0, 5) : e.account] += e.amount;
  return by;
}

TEST(BillRun, TheRunOfMarch29ListsAndPostsTheWorkedOutFigures) {
  // Amy and Cara are billed for the week through Mar 31, Ben for his hours up to the last day of
  // the run. His 22.50 hours at 3.25 give 73.125, rounded to 73.13, and a tenth of that is the
  // discount of 7.31. Cara's week makes two lines, 40.00 for the family and 110.00 for the payer
  // COUNTY.
  const BillRun run = ledger::WorkOutRun(march::Inputs(25, 29), {});
  EXPECT_EQ(Listed(run), (std::vector<std::string>{
                             "SMITH|SMITH Amy|tuition|Tuition Mar 25-31|120.00|0",
                             "SMITH|SMITH Ben|tuition|Tuition Mar 25-29|73.13|0",
                             "SMITH|SMITH Ben|discount|Sibling discount Mar 25-29|-7.31|0",
                             "JONES|JONES Cara|tuition|Tuition Mar 25-31|40.00|0",
                             "COUNTY|JONES Cara|tuition|Tuition Mar 25-31 JONES Cara|110.00|0",
                             "JONES|JONES Cara|latefee|Late pick-up Mar 25-29|5.00|0",
                         }));
  EXPECT_EQ(run.total, C(34082));
  EXPECT_EQ(run.open, (std::vector<ledger::LeftOutVisit>{{"SMITH Amy", Mar(27)}}));
  EXPECT_EQ(run.flagged, (std::vector<ledger::LeftOutVisit>{{"SMITH Amy", Mar(28)}}));
  EXPECT_FALSE(run.postedAlready);

  ledger::Ledger books;
  Post(books, run, Mar(29));
  EXPECT_EQ(PostedByAccount(books.entries),
            (std::map<std::string, Money>{
                {"COUNTY", C(11000)}, {"JONES", C(4500)}, {"SMITH", C(18582)}}));
  // With nothing to reverse, the entries follow the lines, so index 4 is the county's part. It
  // belongs to the payer's account and has no child of its own; the child it is for stands in
  // billed.
  const Entry& county = books.entries[4];
  EXPECT_TRUE(county.child.empty());
  ASSERT_TRUE(county.billed);
  EXPECT_TRUE(county.billed->payerPart);
  EXPECT_EQ(county.billed->child, "JONES Cara");
  EXPECT_EQ(books.entries[0].billed->from, Mar(25));
  EXPECT_EQ(books.entries[0].billed->through, Mar(31));

  const BillRun again = ledger::WorkOutRun(march::Inputs(25, 29), books.entries);
  EXPECT_TRUE(again.postedAlready);
  // A run with nothing left to post still lists and totals its lines, so the total alone does not
  // tell whether there is work to do.
  EXPECT_EQ(again.total, C(34082));
  auto more = ledger::RunEntries(again, books, Mar(29));
  ASSERT_TRUE(more);
  EXPECT_TRUE(more->empty());
}

TEST(BillRun, AVisitAddedAfterItsWeekWasBilledReBillsThatWeekOnce) {
  ledger::Ledger books;
  Post(books, ledger::WorkOutRun(march::Inputs(11, 15), {}), Mar(15));
  ASSERT_EQ(books.entries[1].amount, C(6500));
  ASSERT_EQ(books.entries[2].amount, C(-650));

  ledger::RunInputs corrected = march::Inputs(11, 15);
  corrected.visits.push_back(march::VisitOf(march::kBensFriday));
  // The added visit takes Ben from 20.00 to 22.00 hours, 65.00 to 71.50. His posted entries are
  // not edited: the tuition and the discount that hangs on it are both reversed and billed anew,
  // while the other lines have state 1 and post nothing.
  const BillRun run = ledger::WorkOutRun(corrected, books.entries);
  ASSERT_EQ(run.toReverse.size(), 2u);
  EXPECT_EQ(run.toReverse[0].amount, C(6500));
  EXPECT_EQ(run.toReverse[1].amount, C(-650));
  EXPECT_EQ(Listed(run), (std::vector<std::string>{
                             "SMITH|SMITH Amy|tuition|Tuition Mar 11-17|120.00|1",
                             "SMITH|SMITH Ben|tuition|Tuition Mar 11-15|71.50|2",
                             "SMITH|SMITH Ben|discount|Sibling discount Mar 11-15|-7.15|2",
                             "JONES|JONES Cara|tuition|Tuition Mar 11-17|40.00|1",
                             "COUNTY|JONES Cara|tuition|Tuition Mar 11-17 JONES Cara|110.00|1",
                         }));
  Post(books, run, Mar(18));
  // The first run posted five entries, so the new ones start at index 5: the two reversals, then
  // the two charges that replace what they undo.
  const std::vector<Entry> added(books.entries.begin() + 5, books.entries.end());
  ASSERT_EQ(added.size(), 4u);
  EXPECT_EQ(added[0].kind, ledger::EntryKind::Reversal);
  EXPECT_EQ(added[0].reverses, books.entries[1].number);
  EXPECT_EQ(added[1].reverses, books.entries[2].number);
  EXPECT_EQ(added[2].amount, C(7150));
  EXPECT_EQ(added[3].amount, C(-715));

  // One live charge of 71.50 for the week; another run finds nothing to do.
  EXPECT_TRUE(ledger::WorkOutRun(corrected, books.entries).postedAlready);
}

TEST(BillRun, AVisitVoidedAfterItsWeekWasBilledReBillsTheWeekWithoutIt) {
  ledger::Ledger books;
  Post(books, ledger::WorkOutRun(march::Inputs(11, 15), {}), Mar(15));
  ledger::RunInputs voided = march::Inputs(11, 15);
  // The index relies on the order in which march::Inputs lists the visits. Without this one, 5 of
  // Ben's 20.00 hours fall away.
  voided.visits[3].state = ledger::VisitState::Voided;  // Ben's Mar 14
  const BillRun run = ledger::WorkOutRun(voided, books.entries);
  ASSERT_EQ(run.toReverse.size(), 2u);
  // 15.00 hours: 48.75, and 10 % of it, 4.875, is 4.88.
  EXPECT_EQ(Listed(run)[1], "SMITH|SMITH Ben|tuition|Tuition Mar 11-15|48.75|2");
  EXPECT_EQ(Listed(run)[2], "SMITH|SMITH Ben|discount|Sibling discount Mar 11-15|-4.88|2");
}

TEST(BillRun, ARenamedChildKeepsItsPostedCharges) {
  ledger::Ledger books;
  books.families = {{"SMITH", {"SMITH Amy", "SMITH Ben"}}, {"JONES", {"JONES Cara"}}};
  books.setup = march::Setup();
  Post(books, ledger::WorkOutRun(march::Inputs(25, 29), {}), Mar(29));
  auto renamed = ledger::AccountsAfterRename(books, "JONES Cara", "JONES Carla");
  ASSERT_TRUE(renamed) << renamed.message();
  books.entries = *renamed->entries;
  // The inputs need the new name as well, on the child, on its visits and in the setup; value_or
  // keeps the setup as it is when the rename hands none back.
  ledger::RunInputs in = march::Inputs(25, 29);
  in.children[2].name = "JONES Carla";
  for (ledger::RunVisit& v : in.visits)
    if (v.child == "JONES Cara") v.child = "JONES Carla";
  in.setup = renamed->setup.value_or(in.setup);
  EXPECT_TRUE(ledger::WorkOutRun(in, books.entries).postedAlready);
}

TEST(BillRun, AReviewLeavesAChildOutOrTypesAChargeOver) {
  ledger::Ledger books;
  Post(books, ledger::WorkOutRun(march::Inputs(11, 15), {}), Mar(15));
  ledger::RunInputs corrected = march::Inputs(11, 15);
  corrected.visits.push_back(march::VisitOf(march::kBensFriday));

  // Ben left out: his posted week stays as it is.
  BillRun run = ledger::WorkOutRun(corrected, books.entries);
  // Leaving Ben out drops his new lines together with the reversals they would replace, so his
  // week is not undone without being billed again. The total falls to the 270.00 of Amy, Cara and
  // the county.
  ledger::LeaveOut(run, "SMITH Ben");
  EXPECT_TRUE(run.toReverse.empty());
  EXPECT_TRUE(run.postedAlready);
  EXPECT_EQ(run.total, C(12000 + 4000 + 11000));

  // Ben's new charge typed over: posted as typed, the worked-out value beside it; the next
  // run finds it posted.
  run = ledger::WorkOutRun(corrected, books.entries);
  EXPECT_FALSE(ledger::TypeOver(run, 0, C(10000)));  // Amy's, posted already
  ASSERT_TRUE(ledger::TypeOver(run, 1, C(7000)));
  // The discount stays at 7.15, a tenth of the worked-out 71.50, although the tuition is now
  // 70.00.
  EXPECT_EQ(run.total, C(12000 + 7000 - 715 + 4000 + 11000));
  Post(books, run, Mar(18));
  const Entry& typed = books.entries[books.entries.size() - 2];
  EXPECT_EQ(typed.amount, C(7000));
  EXPECT_TRUE(typed.billed->typedOver);
  EXPECT_EQ(typed.billed->workedOut, C(7150));
  const BillRun again = ledger::WorkOutRun(corrected, books.entries);
  EXPECT_TRUE(again.postedAlready);
  // The line shows the typed 70.00, though the same inputs still work out to 71.50.
  EXPECT_EQ(again.lines[1].amount, C(7000));
}

TEST(BillRun, LateSignOutsOfAWeekAreOneFeeOfTheFamily) {
  const BillRun run = ledger::WorkOutRun(march::Inputs(18, 22), {});
  // Ben's 18:17 sign-out is two started blocks; his 10h17 visit is 33.42 of tuition (33.4208).
  EXPECT_EQ(Listed(run)[1], "SMITH|SMITH Ben|tuition|Tuition Mar 18-22|33.42|0");
  EXPECT_EQ(Listed(run)[3], "SMITH|SMITH Ben|latefee|Late pick-up Mar 18-22|10.00|0");
}

// The minutes past 18:00, less the grace, are counted in blocks, and a started block is charged
// whole. With 5 minutes of grace 18:21 is 16 minutes, two blocks of 15, so 10.00; 23:59 is 359
// minutes, six blocks of 60, so 120.00.
TEST(BillRun, LateFeeEdges) {
  struct Case {
    const char* out;
    int grace, block;
    std::int64_t fee, expected;
  };
  const Case cases[] = {
      {"17:59", 0, 15, 500, 0},      {"18:00", 0, 15, 500, 0},    {"18:01", 0, 15, 500, 500},
      {"18:15", 0, 15, 500, 500},    {"18:16", 0, 15, 500, 1000}, {"18:17", 0, 15, 500, 1000},
      {"18:31", 0, 15, 500, 1500},   {"18:05", 5, 15, 500, 0},    {"18:06", 5, 15, 500, 500},
      {"18:21", 5, 15, 500, 1000},   {"18:16", 0, 15, 0, 0},      {"18:01", 0, 1, 100, 100},
      {"23:59", 0, 60, 2000, 12000},
  };
  for (const Case& c : cases) {
    // The closing time is not set here, so these cases rest on the default in BillingSettings.
    ledger::BillingSettings s;
    s.grace = c.grace;
    s.block = c.block;
    s.blockFee = C(c.fee);
    EXPECT_EQ(ledger::LateFee(march::Minute(c.out), s), C(c.expected))
        << c.out << " grace " << c.grace << " block " << c.block;
  }
}

// One hourly child of 22.50 hours at 3.25 (73.13) with a subsidy: the payer's part and the
// family's sum to the charge, a remainder cent staying with the family.
TEST(BillRun, APayersPartAndTheFamilysSumToTheCharge) {
  struct Case {
    ledger::SubsidyPer per;
    std::int64_t amount;
    std::uint32_t percent;
    std::int64_t payer, family;
  };
  // The percent is in hundredths, so 5000 is 50 %. The payer's part is cut down to the cent,
  // 36.565 to 36.56, and the family gets the rest, 36.57; rounding both halves up would bill a
  // cent too much.
  const Case cases[] = {
      {ledger::SubsidyPer::Percent, 0, 5000, 3656, 3657},  // 36.565
      {ledger::SubsidyPer::Hour, 133, 0, 2992, 4321},      // 22.5 x 1.33 = 29.925
      {ledger::SubsidyPer::Week, 5000, 0, 5000, 2313},
      {ledger::SubsidyPer::Week, 20000, 0, 7313, 0},  // never more than the charge
  };
  for (const Case& c : cases) {
    ledger::RunInputs in = march::Inputs(25, 29);
    // With Ben alone and the first of his family there is no sibling discount, so the lines hold
    // just the tuition being split.
    in.children = {{"SMITH Ben", "SMITH", 0, true, {325, 2}}};
    ledger::Subsidy s;
    s.child = "SMITH Ben";
    s.payer = "COUNTY";
    s.per = c.per;
    s.amount = C(c.amount);
    s.percent = c.percent;
    s.from = Mar(1);
    in.setup.subsidies = {s};
    const BillRun run = ledger::WorkOutRun(in, {});
    Money payer, family;
    for (const auto& l : run.lines)
      if (l.kind == ChargeKind::Tuition) (l.billed.payerPart ? payer : family) += l.amount;
    EXPECT_EQ(payer, C(c.payer)) << c.amount << " " << c.percent;
    EXPECT_EQ(family, C(c.family)) << c.amount << " " << c.percent;
    EXPECT_EQ(run.total, C(7313));
  }
}

TEST(BillRun, OpenFlaggedAndVoidedVisitsAreNeverBilled) {
  using ledger::VisitState;
  ledger::RunInputs in = march::Inputs(25, 29);
  in.children = {{"SMITH Ben", "SMITH", 0, true, {325, 2}}};
  // The flagged and the voided visit end after 18:00, so counting either would bring a late fee
  // besides its hours. The 3.25 billed is the one hour of Mar 28. A voided visit is not reported
  // as left out either, unlike the open and the flagged one.
  in.visits = {march::VisitOf({"SMITH Ben", 25, "08:00", "", VisitState::Open}),
               march::VisitOf({"SMITH Ben", 26, "06:00", "19:00", VisitState::Flagged}),
               march::VisitOf({"SMITH Ben", 27, "08:00", "18:30", VisitState::Voided}),
               march::VisitOf({"SMITH Ben", 28, "08:00", "09:00"})};
  const BillRun run = ledger::WorkOutRun(in, {});
  EXPECT_EQ(Listed(run),
            (std::vector<std::string>{"SMITH|SMITH Ben|tuition|Tuition Mar 25-29|3.25|0"}));
  EXPECT_EQ(run.open, (std::vector<ledger::LeftOutVisit>{{"SMITH Ben", Mar(25)}}));
  EXPECT_EQ(run.flagged, (std::vector<ledger::LeftOutVisit>{{"SMITH Ben", Mar(26)}}));
}

TEST(BillRun, DaysBilledByAnotherLiveChargeAreNotBilledAgain) {
  // Invoices billed Ben's Mar 25 and Amy's whole week already, Amy's at another amount than
  // her rate: the run bills neither again, nor reverses them.
  ledger::Ledger books;
  auto billedCharge = [&](const char* child, int from, int through, std::int64_t cents) {
    Entry e;
    e.number = ledger::NextEntryNumber(books.entries);
    e.date = Mar(through);
    e.child = child;
    e.text = "Tuition 03/25/2024-03/29/2024";
    e.amount = C(cents);
    e.billed = ledger::Billed{ChargeKind::Tuition, child, Mar(from), Mar(through), C(cents)};
    books.entries.push_back(e);
  };
  // This order matters: Ben's charge gets number 1, which the reversal further down names.
  billedCharge("SMITH Ben", 25, 25, 1625);
  billedCharge("SMITH Amy", 25, 31, 10000);
  ledger::RunInputs in = march::Inputs(25, 29);
  in.children.pop_back();
  in.children[1].familyOrder = 0;
  // Amy has no line, since her whole week is covered. Ben's 5 hours of Mar 25, 16.25, are missing
  // from the amount, though the text still names the full span.
  const BillRun run = ledger::WorkOutRun(in, books.entries);
  // Ben: 17.50 hours of Mar 26-29 at 3.25.
  EXPECT_EQ(Listed(run),
            (std::vector<std::string>{"SMITH|SMITH Ben|tuition|Tuition Mar 25-29|56.88|0"}));

  // Once that invoice charge is reversed, its days are billed by the run.
  Entry reversal;
  reversal.number = ledger::NextEntryNumber(books.entries);
  reversal.kind = ledger::EntryKind::Reversal;
  reversal.reverses = 1;
  books.entries.push_back(reversal);
  // The reversal was given no amount; naming entry 1 is enough to free its day, and Ben's line is
  // back to the full 22.50 hours.
  const BillRun after = ledger::WorkOutRun(in, books.entries);
  ASSERT_EQ(after.lines.size(), 1u);
  EXPECT_EQ(after.lines[0].amount, C(7313));
}

TEST(BillRun, AWeeklyChildIsBilledEachWeekThePeriodTouches) {
  ledger::RunInputs in = march::Inputs(1, 31);
  in.children = {in.children[0]};
  // Weeks are billed whole: March 1 falls in the week that began on Feb 26, so that week is billed
  // from its start.
  BillRun run = ledger::WorkOutRun(in, {});
  std::vector<std::string> texts;
  for (const auto& l : run.lines)
    if (l.kind == ChargeKind::Tuition) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Tuition Feb 26-Mar 3", "Tuition Mar 4-10",
                                             "Tuition Mar 11-17", "Tuition Mar 18-24",
                                             "Tuition Mar 25-31"}));
  // Without the weekly rate for a week without visits, only the weeks Amy came.
  in.setup.settings.weeklyWithoutVisits = false;
  run = ledger::WorkOutRun(in, {});
  EXPECT_EQ(run.total, C(24000));
}

TEST(BillRun, SpanTexts) {
  EXPECT_EQ(ledger::SpanText(Mar(4), Mar(4)), "Mar 4");
  EXPECT_EQ(ledger::SpanText(Mar(11), Mar(17)), "Mar 11-17");
  EXPECT_EQ(ledger::SpanText({2024, 12, 30}, {2025, 1, 5}), "Dec 30-Jan 5");
}

TEST(RunFigures, HourlyTuitionIsExactAndRoundedOnce) {
  // Time is in minutes and a rate is a number with its count of decimals: 1350 minutes are 22.5
  // hours and {325, 2} is 3.25. Half a cent goes up, so 0.005 becomes one cent, while 7.313 drops
  // to 7.31.
  EXPECT_EQ(ledger::HourlyTuition(1350, {325, 2}), C(7313));  // 73.125
  EXPECT_EQ(ledger::HourlyTuition(20, {100, 2}), C(33));      // 0.333...
  EXPECT_EQ(ledger::HourlyTuition(30, {1, 2}), C(1));         // 0.005
  EXPECT_EQ(ledger::PercentOf(C(7313), 1000), C(731));
  EXPECT_EQ(ledger::PercentOf(C(7150), 1000), C(715));
  EXPECT_EQ(ledger::PercentOf(C(5), 1000), C(1));  // 0.005
}

}  // namespace
