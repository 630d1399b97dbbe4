// Billing, Billing run on a folder: the March of two families worked out, reviewed and
// posted once, a child left out, a charge typed over.
#include <map>

#include "records/attendance_file.h"
#include "records/bill_run_inputs.h"
#include "records/real48.h"
#include "tests/billing/accounts_fixture.h"
#include "tests/support/march_run.h"

namespace billing_test {
namespace {

using ledger::Money;

records::Visit RecordOf(const march::Stay& stay) {
  const ledger::RunVisit run = march::VisitOf(stay);
  records::Visit visit;
  visit.childName = run.child;
  visit.in = {run.inDate, run.inMinute};
  if (*stay.out != '\0') visit.out = records::Moment{run.outDate, run.outMinute};
  visit.voided = stay.state == ledger::VisitState::Voided;
  return visit;
}

class BillRunScreenTest : public AccountsTest {
 protected:
  void SetUp() override {
    clock.set({2024, 3, 29, 16, 0, 0});  // Friday
    haveChildren({Child("SMITH Amy", 120, "WEEKLY"), Child("SMITH Ben", 3.25L, "HOURLY"),
                  Child("JONES Cara", 150, "WEEKLY")});
    startAccounts({{"SMITH Amy", 0}, {"SMITH Ben", 0}, {"JONES Cara", 0}},
                  {{"SMITH", {"SMITH Amy", "SMITH Ben"}}, {"JONES", {"JONES Cara"}}});
    records::LedgerChange setup;
    setup.setup = march::Setup();
    change(setup);
    ledger::Entry deposit;  // JONES's, held apart from the balance
    deposit.date = march::Mar(1);
    deposit.kind = ledger::EntryKind::Deposit;
    deposit.account = "JONES";
    deposit.text = "Deposit";
    deposit.amount = Money::Cents(-15000);
    deposit.method = ledger::Method::Cheque;
    deposit.receipt = 1;
    change({{deposit}, {}});
    std::vector<records::Visit> visits;
    for (const march::Stay& stay : march::Stays()) visits.push_back(RecordOf(stay));
    addVisits(visits);
  }
  void addVisits(const std::vector<records::Visit>& visits) {
    ASSERT_TRUE(
        records::AttendanceFile(dir.path()).changeVisits([&](const records::AttendanceFold&) {
          return platform::Outcome(visits);
        }));
  }
  void billRun() {
    ui.setLastKey(key::Enter);
    billing::RunBillRun(state);
  }
  // What the run's charges added to each account, by the account the entry names or its
  // child's family.
  std::map<std::string, Money> billedByAccount() const {
    std::map<std::string, Money> by;
    const ledger::Ledger now = ledgerNow();
    const ledger::AccountIndex accounts(now.families);
    for (const ledger::Entry& e : now.entries)
      if (e.billed) by[accounts.of(e)] += e.amount;
    return by;
  }
};

TEST_F(BillRunScreenTest, TheMarchRunIsListedForReviewThenPostedOnce) {
  press(key::F10);  // this week, Monday to Friday
  EXPECT_TRUE(runOut([&] { billRun(); }));
  testing_support::ExpectGolden("billing/bill_run.txt",
                                testing_support::ScreenGoldenText(backend.shown()));

  press(key::F10);
  press(key::F10);  // posts
  billRun();
  EXPECT_EQ(billedByAccount(), (std::map<std::string, Money>{{"COUNTY", Money::Cents(11000)},
                                                             {"JONES", Money::Cents(4500)},
                                                             {"SMITH", Money::Cents(18582)}}));
  EXPECT_EQ(state.afterwardsNote,
            "Billing run 03/25/2024 to 03/29/2024 posted: 6 entries, total 340.82");
  const std::size_t posted = entries().size();
  // Each child's Balance Owed is its part: Ben's discount takes off his own tuition, the
  // deposit pays nothing.
  const struct {
    std::uint32_t node;
    long double owed;
  } parts[] = {{1, 45.0L}, {2, 120.0L}, {3, 65.82L}};  // JONES Cara, SMITH Amy, SMITH Ben
  for (const auto& part : parts)
    EXPECT_EQ(state.roster.at(part.node).balanceOwed(), records::RoundToReal48(part.owed))
        << part.node;
  // One invoice for each account posted to, in one job.
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& job = printer->jobs()[0];
  for (const char* account : {"INVOICE JONES", "INVOICE COUNTY", "INVOICE SMITH"})
    EXPECT_NE(job.find(account), std::string::npos) << account << "\n" << job;
  EXPECT_NE(job.find("Period: 03/25/2024 TO 03/29/2024"), std::string::npos) << job;

  press(key::F10);
  press(key::F10);  // again: refused, nothing added
  EXPECT_TRUE(runOut([&] { billRun(); }));
  EXPECT_TRUE(shows("posted already")) << backend.shown().textDump();
  EXPECT_EQ(entries().size(), posted);
  EXPECT_EQ(printer->jobs().size(), 1u);

  // JONES's account shows the run's 40.00 and 5.00, the deposit held beside it.
  press(key::Down);  // JONES, after SMITH
  press(key::Enter);
  EXPECT_TRUE(runOut([&] {
    ui.setLastKey(key::Enter);
    billing::RunAccount(state);
  }));
  EXPECT_TRUE(shows("Account JONES: balance 45.00, deposit 150.00")) << backend.shown().textDump();
}

TEST_F(BillRunScreenTest, AVisitAddedAfterItsWeekWasBilledShowsTheWeekChangedAndReBillsIt) {
  clock.set({2024, 3, 15, 18, 0, 0});
  press(key::F10);
  press(key::F10);  // the week of Mar 11-15, posted
  billRun();
  addVisits({RecordOf(march::kBensFriday)});
  press(key::F10);
  EXPECT_TRUE(runOut([&] { billRun(); }));
  EXPECT_TRUE(shows("SMITH Ben     tuition  Tuition Mar 11-15                   71.50  changed"))
      << backend.shown().textDump();
  EXPECT_TRUE(shows("SMITH Amy     tuition  Tuition Mar 11-17                  120.00  posted"))
      << backend.shown().textDump();

  press(key::F10);
  press(key::F10);
  billRun();
  Money bens;
  for (const ledger::Entry& e : entries())
    if (e.child == "SMITH Ben") bens += e.amount;
  // 65.00 - 6.50 reversed, 71.50 - 7.15 posted: one live charge of 71.50 for the week.
  EXPECT_EQ(bens, Money::Cents(7150 - 715));
}

TEST_F(BillRunScreenTest, AChildLeftOutIsNotBilledAndATypedOverChargeKeepsItsWorkedOutValue) {
  press(key::F10);
  press(key::Down, 4);  // Ben's tuition, after JONES's three lines and Amy's
  press(key::F6);       // leaves Ben out
  press(key::Up);       // Amy's tuition
  press(key::Enter);
  type("100");
  press(key::F10);
  press(key::F10);  // posts
  billRun();
  std::vector<ledger::Entry> billed;
  for (const ledger::Entry& e : entries())
    if (e.billed) billed.push_back(e);
  ASSERT_EQ(billed.size(), 4u);  // Cara's and the county's parts, her fee, Amy's tuition
  const ledger::Entry& amys = billed.back();
  EXPECT_EQ(amys.child, "SMITH Amy");
  EXPECT_EQ(amys.amount, Money::Cents(10000));
  EXPECT_TRUE(amys.billed->typedOver);
  EXPECT_EQ(amys.billed->workedOut, Money::Cents(12000));
  for (const ledger::Entry& e : billed) EXPECT_NE(e.child, "SMITH Ben");
}

TEST_F(BillRunScreenTest, ARunPostedElsewhereWhileItIsReviewedIsRefusedAndShownPosted) {
  press(key::F10);
  // Another workstation posts the same run while this one reviews it.
  backend.pushHappening([&] {
    std::vector<records::ChildRecord> roster;
    for (std::uint32_t node = 1; node <= state.roster.count(); ++node)
      roster.push_back(state.roster.at(node));
    const auto visits = records::AttendanceFile(dir.path()).read();
    ASSERT_TRUE(visits);
    auto made = records::LedgerFile(dir.path()).change([&](const ledger::Ledger& now) {
      const ledger::BillRun run =
          ledger::WorkOutRun(records::RunInputsOf(roster, visits->visits, now, march::Mar(25),
                                                  march::Mar(29), march::Mar(29)),
                             now.entries);
      auto entries = ledger::RunEntries(run, now, march::Mar(29));
      if (!entries) return platform::Outcome<records::LedgerChange>(entries.failure());
      return platform::Outcome<records::LedgerChange>(records::LedgerChange{*entries, {}});
    });
    ASSERT_TRUE(made) << made.message();
  });
  press(key::F10);  // posts: refused
  press(key::Enter);
  EXPECT_TRUE(runOut([&] { billRun(); }));
  EXPECT_TRUE(shows("Posted already   Total 340.82")) << backend.shown().textDump();
  EXPECT_EQ(billedByAccount().at("SMITH"), Money::Cents(18582));
}

TEST_F(BillRunScreenTest, ARunIsPostedWhenThePrinterIsGivenUpAndTheBottomLineSaysSo) {
  printer->setStatus(0x10);  // not ready
  press(key::F10);
  press(key::F10);  // posts
  press(key::Esc);  // gives the printer up
  billRun();
  EXPECT_EQ(billedByAccount().at("SMITH"), Money::Cents(18582));
  EXPECT_EQ(state.afterwardsNote,
            "Billing run 03/25/2024 to 03/29/2024 posted: 6 entries, total 340.82, invoices not "
            "printed");
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(BillRunScreenTest, APeriodThatIsNoPeriodIsAskedAgain) {
  type("03292024");
  press(key::Tab);
  type("03252024");
  press(key::F10);
  EXPECT_TRUE(runOut([&] { billRun(); }));
  EXPECT_TRUE(shows("The period needs two real dates, the first first."))
      << backend.shown().textDump();
  EXPECT_EQ(entries().size(), 4u);  // the openings and the deposit

  type("03112024");
  press(key::Tab);
  type("03152024");
  press(key::F10);
  EXPECT_TRUE(runOut([&] { billRun(); }));
  EXPECT_TRUE(shows("Billing run 03/11/2024 to 03/15/2024")) << backend.shown().textDump();
  EXPECT_TRUE(shows("Tuition Mar 11-15                   65.00")) << backend.shown().textDump();
}

}  // namespace
}  // namespace billing_test
