// A deposit is held apart from the balance: it pays no charge until applied, and a reversal
// counts where the entry it reverses counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/ageing.h"
#include "ledger/balance.h"
#include "ledger/billing_setup.h"
#include "ledger/reversal.h"
#include "ledger/statement.h"

namespace {

using ledger::Entry;
using ledger::EntryKind;
using ledger::Money;

Money C(std::int64_t cents) {
  return Money::Cents(cents);
}

Entry Make(std::uint32_t number, int day, EntryKind kind, std::int64_t cents,
           std::uint32_t reverses = 0) {
  Entry e;
  e.number = number;
  e.date = {1996, 3, day};
  e.kind = kind;
  // Anything but a charge leaves the child empty and so goes to the family account.
  e.child = kind == EntryKind::Charge ? "CARA JONES" : "";
  if (e.child.empty()) e.account = "JONES";
  e.amount = C(cents);
  e.reverses = reverses;
  return e;
}

TEST(Deposit, KindsHaveTheirNames) {
  for (const EntryKind kind :
       {EntryKind::Deposit, EntryKind::DepositApplied, EntryKind::DepositRefunded}) {
    SCOPED_TRACE(std::string(ledger::KindName(kind)));
    EXPECT_EQ(ledger::KindNamed(ledger::KindName(kind)), kind);
  }
  // The round trip above would pass with other spellings too, so one name is pinned as written.
  EXPECT_EQ(ledger::KindName(EntryKind::DepositApplied), "deposit-applied");
}

// The family's own 5.00 late fee stays owed beside a deposit of 150.00 held apart.
TEST(Deposit, IsHeldApartUntilAppliedAndCountsWhereItsReversalCounts) {
  const Entry fee = Make(1, 1, EntryKind::Charge, 500);
  const Entry deposit = Make(2, 2, EntryKind::Deposit, -15000);
  struct Case {
    const char* what;
    std::vector<Entry> more;
    std::int64_t balance, deposit, current, credit;
  };
  // Balance and deposit are separate sums. Applying 20.00 counts in both: the balance goes from
  // 5.00 to -15.00 and the deposit from -150.00 to -130.00. Refunding 150.00 touches the deposit
  // alone. A reversal counts where the entry it names does, so reversing the deposit leaves the
  // balance at 5.00, and reversing an applied 5.00 puts both sums back.
  const Case cases[] = {
      {"held", {}, 500, -15000, 500, 0},
      {"applied in part", {Make(3, 3, EntryKind::DepositApplied, -2000)}, -1500, -13000, 0, -1500},
      {"refunded", {Make(3, 3, EntryKind::DepositRefunded, 15000)}, 500, 0, 500, 0},
      {"reversed", {Make(3, 3, EntryKind::Reversal, 15000, 2)}, 500, 0, 500, 0},
      {"applied, then the applying reversed",
       {Make(3, 3, EntryKind::DepositApplied, -500), Make(4, 4, EntryKind::Reversal, 500, 3)},
       500,
       -15000,
       500,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Entry> entries{fee, deposit};
    entries.insert(entries.end(), c.more.begin(), c.more.end());
    // Ageing, the children's parts and the running balance must all come to the same figures, so a
    // kind that one of them counts differently shows up here.
    EXPECT_EQ(ledger::BalanceOf(entries), C(c.balance));
    EXPECT_EQ(ledger::DepositOf(entries), C(c.deposit));
    // March 31 is 30 days after the fee, the last day on which it is still current.
    const ledger::Ageing ageing = ledger::AgeingOf(entries, {1996, 3, 31});
    EXPECT_EQ(ageing.current, C(c.current));
    EXPECT_EQ(ageing.credit, C(c.credit));
    EXPECT_EQ(ageing.balance(), C(c.balance));
    const ledger::Family jones{"JONES", {"CARA JONES"}};
    EXPECT_EQ(ledger::ChildParts(jones, entries).at(0).part, C(c.balance));
    const auto lines = ledger::RunningBalance(entries);
    EXPECT_EQ(lines.back().balance, C(c.balance));
    EXPECT_EQ(lines.back().deposit, C(c.deposit));
    EXPECT_TRUE(ledger::RuleProblems(entries).empty());
  }
}

TEST(Deposit, TheStatementShowsItApartFromTheBalance) {
  const std::vector<Entry> entries{Make(1, 1, EntryKind::Deposit, -15000),
                                   Make(2, 8, EntryKind::Charge, 500),
                                   Make(3, 15, EntryKind::DepositApplied, -500)};
  // The deposit of March 1 lies before the period, so it opens at -150.00 while the balance opens
  // at 0. The charge brings the balance to 5.00; applying 5.00 takes it back to 0 and the deposit
  // to -145.00.
  const auto statement = ledger::StatementOf(entries, {1996, 3, 8}, {1996, 3, 31});
  EXPECT_EQ(statement.opening, C(0));
  EXPECT_EQ(statement.openingDeposit, C(-15000));
  ASSERT_EQ(statement.lines.size(), 2u);
  EXPECT_EQ(statement.lines[0].balance, C(500));
  EXPECT_EQ(statement.lines[0].deposit, C(-15000));
  EXPECT_EQ(statement.closing, C(0));
  EXPECT_EQ(statement.closingDeposit, C(-14500));
  // Given bare entries, ReversalOf answers with the whole 150.00 although 5.00 of it is applied;
  // the refusal tested below comes from the call that takes a Ledger.
  const auto reversal = ledger::ReversalOf(entries, 1, {1996, 3, 20}, "paid back by cheque");
  ASSERT_TRUE(reversal) << reversal.message();
  EXPECT_EQ(reversal->amount, C(15000));
}

// A deposit of which a part was applied or refunded is reversed only once those are.
TEST(Deposit, IsReversedWholeOnlyOnceNothingOfItIsApplied) {
  // The variable can share the namespace's name: what stands before :: is looked up among
  // namespaces and types, so ledger::ReversalOf still finds the function.
  ledger::Ledger ledger;
  ledger.entries = {Make(1, 1, EntryKind::Deposit, -15000),
                    Make(2, 2, EntryKind::DepositApplied, -500)};
  const auto refused = ledger::ReversalOf(ledger, 1, {1996, 3, 3}, "typed wrong");
  ASSERT_FALSE(refused);
  EXPECT_EQ(
      refused.message(),
      "entry 1 is a deposit applied or refunded in part already; reverse those entries first");
  ASSERT_TRUE(ledger::ReversalOf(ledger, 2, {1996, 3, 3}, "applied by mistake"));
  ledger.entries.push_back(Make(3, 3, EntryKind::Reversal, 500, 2));
  // The ledger keeps an index beside its entries, and appending to the entries does not update it,
  // so they are added to it before the next call.
  ledger.index.add(ledger.entries);
  const auto reversal = ledger::ReversalOf(ledger, 1, {1996, 3, 3}, "typed wrong");
  ASSERT_TRUE(reversal) << reversal.message();
  EXPECT_EQ(reversal->amount, C(15000));
}

TEST(Payer, ItsNameIsNoFamilysNoChildsAndNoOtherPayers) {
  ledger::Ledger ledger;
  ledger.families = {{"JONES", {"CARA JONES"}}};
  ledger.setup.payers = {{"COUNTY"}};
  // DAN LEFT is in no family of this ledger, so his name can be refused only through this list.
  const std::vector<std::string> children{"CARA JONES", "DAN LEFT"};
  struct Case {
    const char* name;
    const char* problem;  // empty: accepted
  };
  const Case cases[] = {
      {"STATE", ""},
      {"", "a payer needs a name"},
      {"jones", "\"jones\" is the family \"JONES\"'s account"},
      {"Dan Left", "\"Dan Left\" is the child \"DAN LEFT\"'s name"},
      {"county", "the payer \"COUNTY\" is there already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problem = ledger::PayerNameProblem(ledger, children, c.name);
    EXPECT_EQ(problem.value_or(""), c.problem);
    // The check and the change must agree: WithPayer succeeds exactly where PayerNameProblem finds
    // nothing. Names are compared without regard to case.
    const auto added = ledger::WithPayer(ledger, children, c.name);
    EXPECT_EQ(added.ok(), !problem);
    if (added) {
      EXPECT_EQ(added->payers.back().name, c.name);
    }
  }
}

TEST(Payer, ASubsidyNamesAPayerOfTheSetup) {
  ledger::BillingSetup setup;
  setup.payers = {{"COUNTY"}};
  ledger::Subsidy subsidy{"CARA JONES", "county",    ledger::SubsidyPer::Week, C(11000), 0,
                          {1996, 3, 1}, std::nullopt};
  const auto added = ledger::WithSubsidy(setup, subsidy);
  ASSERT_TRUE(added) << added.message();
  // The subsidy takes the setup's spelling of the payer, not the one typed.
  EXPECT_EQ(added->subsidies.at(0).payer, "COUNTY");
  subsidy.payer = "STATE";
  EXPECT_EQ(ledger::WithSubsidy(setup, subsidy).message(), "there is no payer \"STATE\"");
  // The same subsidy is used throughout, so each problem is mended before the next is tried; left
  // in, it could be the one reported.
  subsidy.payer = "COUNTY";
  subsidy.per = ledger::SubsidyPer::Percent;
  // In hundredths of a percent this is 100.01 %, the first value above the whole charge.
  subsidy.percent = 10001;
  EXPECT_FALSE(ledger::WithSubsidy(setup, subsidy));
  subsidy.percent = 5000;
  subsidy.through = platform::CalendarDate{1996, 2, 28};
  EXPECT_EQ(ledger::WithSubsidy(setup, subsidy).message(), "a subsidy cannot end before it starts");
}

// A payer is an account of its own, listed before it holds any entry.
TEST(Payer, IsAnAccountOfItsOwn) {
  ledger::Ledger ledger;
  ledger.setup.payers = {{"COUNTY"}};
  const auto county = ledger::AccountNamed(ledger, "county");
  ASSERT_TRUE(county);
  EXPECT_EQ(county->name, "COUNTY");
  // There are no families and no entries, so the payer itself is the one account.
  EXPECT_EQ(ledger::AccountsOf(ledger).size(), 1u);
}

}  // namespace
