/*
 * Checks the rules of the ledger on short, hand-built lists of entries: reversing, allocating
 * payments, splitting a balance over children, ageing, statements and changes to families. Amounts
 * are signed cents, positive for what is owed and negative for what is paid or taken off, so a
 * reversal is the opposite amount under a new number. Some tests hold one function against
 * another, such as the children's parts against BalanceOf, so a change in how one of them counts
 * an entry must be matched in the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/ageing.h"
#include "ledger/balance.h"
#include "ledger/family_change.h"
#include "ledger/reversal.h"
#include "ledger/statement.h"

namespace {

using ledger::CalendarDate;
using ledger::Entry;
using ledger::EntryKind;
using ledger::Money;

Money C(std::int64_t cents) {
  return Money::Cents(cents);
}

Entry Make(std::uint32_t number, CalendarDate date, EntryKind kind, std::string child,
           std::int64_t cents, std::uint32_t reverses = 0) {
  Entry e;
  e.number = number;
  e.date = date;
  e.kind = kind;
  e.child = std::move(child);
  // An entry without a child belongs to the family account. The test reads e.child because the
  // parameter has been moved from by now.
  if (e.child.empty()) e.account = "SMITH";
  e.amount = C(cents);
  e.reverses = reverses;
  return e;
}

constexpr CalendarDate kMar1{1996, 3, 1}, kMar8{1996, 3, 8}, kMar15{1996, 3, 15};

TEST(Reversal, IsExactlyOppositeAndMadeOnceOnly) {
  std::vector<Entry> entries{Make(1, kMar1, EntryKind::Charge, "AMY", 12000),
                             Make(2, kMar8, EntryKind::Payment, "", -95000)};
  entries[1].method = ledger::Method::Cheque;
  entries[1].reference = "1234";
  // The 2 is an entry number, not an index: the payment sits at entries[1]. Its account and
  // reference are expected to carry over to the reversal.
  auto reversal = ledger::ReversalOf(entries, 2, kMar15, "typed 950 for 95");
  ASSERT_TRUE(reversal) << reversal.message();
  EXPECT_EQ(reversal->kind, EntryKind::Reversal);
  EXPECT_EQ(reversal->amount, C(95000));
  EXPECT_EQ(reversal->reverses, 2u);
  EXPECT_EQ(reversal->account, "SMITH");
  EXPECT_EQ(reversal->reference, "1234");
  EXPECT_EQ(reversal->text, "typed 950 for 95");
  reversal->number = 3;
  entries.push_back(*reversal);
  EXPECT_TRUE(ledger::RuleProblems(entries).empty());

  struct Refusal {
    std::uint32_t number;
    const char* says;
  } refusals[] = {
      {2, "entry 2 was reversed already, by entry 3"},
      {3, "entry 3 is a reversal and cannot be reversed; enter entry 2 again instead"},
      {9, "there is no entry 9"},
  };
  // 1996 is a leap year, so February 29 is the day just before entry 1 and the latest date to be
  // refused.
  EXPECT_EQ(ledger::ReversalOf(entries, 1, {1996, 2, 29}, "early").message(),
            "a reversal cannot be dated before the entry it reverses (1996-03-01)");
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.number);
    const auto refused = ledger::ReversalOf(entries, r.number, kMar15, "again");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(), r.says);
  }
}

TEST(Reversal, RuleProblemsNameEachBrokenRule) {
  // Entry 2 is one cent short of entry 1; entry 3 is exact but reverses a reversal; entry 4 is
  // exact but the second to reverse entry 1; the first entry 5 names a number that is not in the
  // list, and the next entry repeats the 5.
  std::vector<Entry> entries{Make(1, kMar1, EntryKind::Charge, "AMY", 12000),
                             Make(2, kMar8, EntryKind::Reversal, "AMY", -11999, 1),
                             Make(3, kMar8, EntryKind::Reversal, "AMY", 11999, 2),
                             Make(4, kMar8, EntryKind::Reversal, "AMY", -12000, 1),
                             Make(5, kMar8, EntryKind::Reversal, "AMY", 1, 8),
                             Make(5, kMar8, EntryKind::Payment, "", -10)};
  entries[5].receipt = 1;
  Entry again = Make(6, kMar8, EntryKind::Payment, "", -10);
  again.receipt = 1;
  entries.push_back(again);
  const std::vector<std::string> expected{
      "entry 5 is numbered twice",
      "entry 6 has receipt R1, which entry 5 has already",
      "entry 2 is not exactly opposite to entry 1",
      "entry 3 reverses entry 2, a reversal",
      "entry 1 is reversed twice, by entry 2 and entry 4",
      "entry 5 reverses entry 8, which is not there",
  };
  // The whole list is compared, so its order counts: repeated numbers and receipts first, then the
  // problems of reversals.
  EXPECT_EQ(ledger::RuleProblems(entries), expected);
}

TEST(Allocation, PaysOldestFirstByDateThenNumberAndDropsReversedPairs) {
  // Entered out of date order: entry 1 is dated after entry 2.
  const std::vector<Entry> entries{
      Make(1, kMar8, EntryKind::Charge, "AMY", 12000),
      Make(2, kMar1, EntryKind::Charge, "BEN", 7313),
      Make(3, kMar1, EntryKind::Charge, "AMY", 5000),
      Make(4, kMar15, EntryKind::Payment, "", -95000),
      Make(5, kMar15, EntryKind::Reversal, "", 95000, 4),
      Make(6, kMar15, EntryKind::Payment, "", -10000),
  };
  // The charges sort as 2, 3, 1, the two of March 1 going by number. Entries 4 and 5 cancel out
  // before any money is given; left in, the 950.00 would cover all 243.13 of charges and hide the
  // order.
  const auto allocation = ledger::AllocateOldestFirst(entries);
  ASSERT_EQ(allocation.owed.size(), 3u);
  EXPECT_EQ(allocation.owed[0].entry->number, 2u);
  EXPECT_EQ(allocation.owed[0].unpaid, C(0));
  EXPECT_EQ(allocation.owed[1].entry->number, 3u);
  EXPECT_EQ(allocation.owed[1].unpaid, C(2313));  // 100.00 - 73.13 paid 26.87 of 50.00
  EXPECT_EQ(allocation.owed[2].entry->number, 1u);
  EXPECT_EQ(allocation.owed[2].unpaid, C(12000));
  ASSERT_EQ(allocation.given.size(), 1u);  // the 950.00 and its reversal are gone
  EXPECT_EQ(allocation.given[0].left, C(0));
  EXPECT_EQ(ledger::BalanceOf(entries), C(14313));
}

TEST(ChildParts, SumToTheFamilyBalanceAndTakeTheCreditWhereItBelongs) {
  const ledger::Family smith{"SMITH", {"AMY", "BEN", "CARA"}};
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::vector<std::int64_t> parts;  // AMY, BEN, CARA
  } cases[] = {
      {"one cheque over three children, split oldest first",
       {Make(1, kMar1, EntryKind::Charge, "AMY", 18000),
        Make(2, kMar1, EntryKind::Charge, "BEN", 18000),
        Make(3, kMar8, EntryKind::Charge, "CARA", 18143),
        Make(4, kMar15, EntryKind::Payment, "", -50000)},
       {0, 0, 4143}},
      {"a credit left over goes to the first child",
       {Make(1, kMar1, EntryKind::Charge, "BEN", 10000),
        Make(2, kMar8, EntryKind::Payment, "", -15000)},
       {-5000, 0, 0}},
      {"a credit left over goes to the child the payment named",
       {Make(1, kMar1, EntryKind::Charge, "BEN", 10000),
        Make(2, kMar8, EntryKind::Payment, "CARA", -15000)},
       {0, 0, -5000}},
      {"the family's own charge is its first child's",
       {Make(1, kMar1, EntryKind::Charge, "", 2500), Make(2, kMar1, EntryKind::Charge, "CARA", 1)},
       {2500, 0, 1}},
      {"a reversed payment pays nothing",
       {Make(1, kMar1, EntryKind::Opening, "BEN", 7313),
        Make(2, kMar8, EntryKind::Payment, "", -7313),
        Make(3, kMar8, EntryKind::Reversal, "", 7313, 2)},
       {0, 7313, 0}},
      {"an opening credit is given like a payment",
       {Make(1, kMar1, EntryKind::Opening, "AMY", -1001),
        Make(2, kMar8, EntryKind::Charge, "CARA", 1000)},
       {-1, 0, 0}},
      {"a second child's discount takes off its own tuition, not the older child's",
       {Make(1, kMar1, EntryKind::Charge, "AMY", 12000),
        Make(2, kMar1, EntryKind::Charge, "BEN", 7313),
        Make(3, kMar1, EntryKind::Charge, "BEN", -731)},
       {12000, 6582, 0}},
      {"what a discount leaves over its child's charges pays as a payment does",
       {Make(1, kMar1, EntryKind::Charge, "AMY", 12000),
        Make(2, kMar8, EntryKind::Charge, "BEN", 1000),
        Make(3, kMar8, EntryKind::Charge, "BEN", -1500)},
       {11500, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parts = ledger::ChildParts(smith, c.entries);
    ASSERT_EQ(parts.size(), 3u);
    Money sum;
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(parts[k].child, smith.children[k]);
      EXPECT_EQ(parts[k].part, C(c.parts[k])) << parts[k].child;
      sum += parts[k].part;
    }
    // However it is split, no cent may be lost or made: the first case has 541.43 of charges less
    // 500.00, and its parts sum to 41.43.
    EXPECT_EQ(sum, ledger::BalanceOf(c.entries));
  }
  // An account without children has no parts, even when entries are given.
  EXPECT_TRUE(ledger::ChildParts(ledger::Family{"COUNTY", {}}, cases[0].entries).empty());
}

// Age is counted in days from the charge's date, and each bound belongs to the younger bucket: day
// 30 is still current, day 60 still in 31-60 and day 90 still in 61-90. The payment has no bucket
// of its own; it cuts the charge from 100.00 to 75.00.
TEST(Ageing, BucketsChangeOnThe31stThe61stAndThe91stDay) {
  const std::vector<Entry> entries{Make(1, kMar1, EntryKind::Charge, "AMY", 10000),
                                   Make(2, kMar8, EntryKind::Payment, "", -2500)};
  struct Case {
    CalendarDate asOf;
    std::int64_t current, days31to60, days61to90, over90;
  } cases[] = {
      {{1996, 3, 31}, 7500, 0, 0, 0},  // 30 days
      {{1996, 4, 1}, 0, 7500, 0, 0},   // 31 days
      {{1996, 4, 30}, 0, 7500, 0, 0},  // 60 days
      {{1996, 5, 1}, 0, 0, 7500, 0},   // 61
      {{1996, 5, 30}, 0, 0, 7500, 0},  // 90
      {{1996, 5, 31}, 0, 0, 0, 7500},  // 91
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asOf.month * 100 + c.asOf.day);
    const ledger::Ageing a = ledger::AgeingOf(entries, c.asOf);
    EXPECT_EQ(a.current, C(c.current));
    EXPECT_EQ(a.days31to60, C(c.days31to60));
    EXPECT_EQ(a.days61to90, C(c.days61to90));
    EXPECT_EQ(a.over90, C(c.over90));
    EXPECT_EQ(a.credit, C(0));
    EXPECT_EQ(a.balance(), C(7500));
  }
  // Only entries dated on or before the day count: before the payment all is owed, and a
  // payment beyond the charges is a credit.
  EXPECT_EQ(ledger::AgeingOf(entries, {1996, 3, 7}).current, C(10000));
  const std::vector<Entry> paidAhead{Make(1, kMar1, EntryKind::Payment, "", -4000),
                                     Make(2, kMar8, EntryKind::Charge, "AMY", 1000)};
  // The payment of 40.00 is older than the charge of 10.00 and still covers it; the 30.00 left
  // over is kept negative and apart from the buckets.
  const ledger::Ageing ahead = ledger::AgeingOf(paidAhead, kMar15);
  EXPECT_EQ(ahead.current, C(0));
  EXPECT_EQ(ahead.credit, C(-3000));
  EXPECT_EQ(ledger::DaysBetween({1996, 2, 28}, {1996, 3, 1}), 2);  // a leap year
  EXPECT_EQ(ledger::DaysBetween({1999, 12, 31}, {2000, 1, 1}), 1);
}

TEST(Statement, OpensWithWhatCameBeforeAndClosesWithTheNextOpening) {
  const std::vector<Entry> entries{
      Make(1, kMar1, EntryKind::Opening, "AMY", 5000),
      Make(2, kMar8, EntryKind::Charge, "AMY", 12000),
      Make(3, kMar15, EntryKind::Payment, "", -10000),
      Make(4, {1996, 3, 16}, EntryKind::Charge, "AMY", 12000),
  };
  // Both end days belong to the statement: the entries of March 8 and 15 are its lines, entry 1 is
  // summed into the opening and the entry of March 16 stays out. The balance runs 50.00, 170.00,
  // 70.00.
  const auto march = ledger::StatementOf(entries, kMar8, kMar15);
  EXPECT_EQ(march.opening, C(5000));
  ASSERT_EQ(march.lines.size(), 2u);
  EXPECT_EQ(march.lines[0].balance, C(17000));
  EXPECT_EQ(march.lines[1].balance, C(7000));
  EXPECT_EQ(march.closing, C(7000));
  const auto next = ledger::StatementOf(entries, {1996, 3, 16}, {1996, 3, 31});
  EXPECT_EQ(next.opening, march.closing);
  EXPECT_EQ(next.closing, ledger::BalanceOf(entries));
  // With no entries in the period, the balance of 190.00 carries through unchanged.
  const auto empty = ledger::StatementOf(entries, {1996, 4, 1}, {1996, 4, 30});
  EXPECT_TRUE(empty.lines.empty());
  EXPECT_EQ(empty.opening, empty.closing);
}

}  // namespace

namespace {

TEST(FamilyChange, AChildJoinsOneFamilyAndAFamilyHoldsTwelveAtMost) {
  const std::vector<ledger::Family> families{{"SMITH", {"AMY"}}};
  // The family name matches whatever its case. AMY is in the family already, which is no error
  // here: BEN is added behind her and she is not doubled.
  const auto added = ledger::WithChildren(families, "smith", {"BEN", "AMY"});
  ASSERT_TRUE(added) << added.message();
  EXPECT_EQ(added->front().children, (std::vector<std::string>{"AMY", "BEN"}));
  EXPECT_EQ(ledger::WithChildren(families, "JONES", {"AMY"}).message(),
            "AMY belongs to the family \"SMITH\" already; remove the child from it first");
  std::vector<std::string> thirteen;
  for (char c = 'A'; c < 'A' + 13; ++c) thirteen.push_back(std::string(1, c));
  EXPECT_EQ(ledger::WithChildren({}, "BIG", thirteen).message(),
            "a family holds at most 12 children");
  EXPECT_EQ(ledger::WithoutChildren(families, "SMITH", {"BEN"}).message(),
            "BEN is not in the family \"SMITH\"");
  // An entry with an account and no child belongs to the family itself, and that is what blocks
  // the removal. Still having the child AMY does not, as the last check shows.
  ledger::Entry own;
  own.number = 4;
  own.account = "SMITH";
  EXPECT_EQ(ledger::WithoutFamily({families, {own}}, "Smith").message(),
            "the family \"SMITH\" holds entries of its own (entry 4), which would belong to no "
            "account");
  EXPECT_TRUE(ledger::WithoutFamily({families, {}}, "Smith")->empty());
}

}  // namespace
