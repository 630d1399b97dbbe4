// A month of two accounts worked on brelo4's screens beside the keeper's own changes, in a
// folder and on a database: a family of two children and a child alone, the invoice and
// Receive a payment side by side, a payment typed wrong and reversed, a late payment; the
// balances, the Balance Owed, the ageing and the statement agree with a hand computation.
#include <gtest/gtest.h>

#include <memory>

#include "kit/keys.h"
#include "ledger/ageing.h"
#include "ledger/balance.h"
#include "ledger/reversal.h"
#include "ledger/statement.h"
#include "records/data_files.h"
#include "records/real48.h"
#include "services/accounts.h"
#include "services/colours.h"
#include "services/services.h"
#include "services/store_keeper.h"
#include "shell/commands.h"
#include "store/folder_store.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/test_database.h"
#include "tests/support/app_rig.h"

namespace {

namespace key = kit::key;
using ledger::Money;
using records::ChildRecord;

enum class Kind { Folder, Database };

ChildRecord Child(const std::string& name, long double owed) {
  ChildRecord child = ChildRecord::NewChild();
  child.setPadded(records::child::childName, name);
  child.setRateAmount(records::RoundToReal48(85));
  child.setCut(records::child::ratePer, "WEEKLY");
  child.setBalanceOwed(owed);
  return child;
}

ledger::Entry Made(ledger::EntryKind kind, platform::CalendarDate date, std::string child,
                   std::int64_t cents) {
  ledger::Entry e;
  e.date = date;
  e.kind = kind;
  e.child = std::move(child);
  e.text = kind == ledger::EntryKind::Charge ? "Registration" : "";
  e.amount = Money::Cents(cents);
  return e;
}

class AccountsMonthTest : public ::testing::TestWithParam<Kind>, public testing_support::AppRig {
 protected:
  AccountsMonthTest() : AppRig(true, {1996, 9, 30, 10, 30, 0}) {}

  void SetUp() override {
    if (GetParam() == Kind::Database) {
      if (!db_test::ServerConnectionString()) GTEST_SKIP() << db_test::kNoServer;
      database_ = std::make_unique<db_test::TestDatabase>(*db_test::ServerConnectionString());
      auto connection = store::PgConnection::Open(database_->conninfo());
      ASSERT_TRUE(connection) << connection.message();
      ASSERT_TRUE(store::InitSchema(*connection));
    } else {
      dir.writeFile(records::kChildFileName, "");
    }
    other_ = open();
    services::SetUpColours(ui);
    services::DrawFrame(ui);
  }

  std::unique_ptr<store::DataStore> open() const {
    if (GetParam() == Kind::Folder) return std::make_unique<store::FolderStore>(dir.path());
    auto database = store::PgStore::Open(database_->conninfo());
    EXPECT_TRUE(database) << database.message();
    return std::make_unique<store::PgStore>(std::move(*database));
  }

  // A change made before brelo4 opens, its Balance Owed kept as xfer4 keeps it.
  void before(records::LedgerChange made) {
    auto stored = other_->changeAccounts(
        [&](const ledger::Ledger& now) -> platform::Outcome<store::AccountsChange> {
          store::AccountsChange change;
          change.entries = made.entries;
          change.families = made.families;
          change.owed = services::OwedAfterChange(now, change.entries, change.families);
          return change;
        });
    ASSERT_TRUE(stored) << stored.message();
  }
  // A change made through brelo4's keeper, as its Account screen makes one.
  void inBrelo(const records::LedgerStore::Decision& decide) {
    auto made = services::ChangeKeepingOwed(state, decide);
    ASSERT_TRUE(made) << made.message();
  }

  void start() {
    if (GetParam() == Kind::Database)
      state.keeper = std::make_unique<services::StoreKeeper>(open(), ui);
    else
      state.keeper = std::make_unique<services::StoreKeeper>(
          std::make_unique<store::FolderStore>(dir.path(),
                                               store::FolderStore::Keeping::ChildRecords),
          ui);
    const auto folder = platform::DosFolderListing::Read(dir.path());
    ASSERT_TRUE(folder);
    state.keeper->open(state, *folder);
    state.keeper->finishOpening(state);
  }
  void run(std::int16_t code) {
    ui.setLastKey(key::Enter);
    runOut([&] { shell::RunCommand(state, code); });
  }
  // Receive a payment of ABBOTT (the first in the list), in cash, dated today.
  void receive(std::string_view amount) {
    press(key::Enter);
    type(amount);
    press(key::Tab);
    type("cash");
    press(key::F10);
    run(701);
  }
  std::vector<std::int64_t> balancesOwed() const {
    std::vector<std::int64_t> cents;
    auto children = open()->children(store::Shelf::Roster);
    EXPECT_TRUE(children);
    for (const store::StoredChild& child : *children)
      cents.push_back(static_cast<std::int64_t>(child.record.balanceOwed() * 100));
    return cents;
  }

  std::unique_ptr<db_test::TestDatabase> database_;
  std::unique_ptr<store::DataStore> other_;
};

TEST_P(AccountsMonthTest, BalancesAgeingAndStatementAgreeWithTheHandComputation) {
  for (const ChildRecord& child :
       {Child("AMY ABBOTT", 0), Child("BEN ABBOTT", 40), Child("CARA JONES", 0)})
    ASSERT_TRUE(other_->addChild(store::Shelf::Roster, child));
  before({{}, std::vector<ledger::Family>{{"ABBOTT", {"AMY ABBOTT", "BEN ABBOTT"}}}});
  using enum ledger::EntryKind;
  before({{Made(Opening, {1996, 9, 1}, "AMY ABBOTT", 0),
           Made(Opening, {1996, 9, 1}, "BEN ABBOTT", 4000),
           Made(Opening, {1996, 9, 1}, "CARA JONES", 0),
           Made(Charge, {1996, 9, 2}, "CARA JONES", 8500)},
          {}});
  start();

  // Amy's invoice of a week at 85.00, 50.00 paid (R1); then ABBOTT pays 950.00 typed for
  // 95.00 (R2), reversed, and 95.00 (R3).
  press(key::Enter);
  press(key::Tab);
  type("09231996");
  type("09271996");
  press(key::Tab, 4);
  type("50");
  press(key::F10);
  run(502);
  receive("950");
  inBrelo([](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
    auto reversal = ledger::ReversalOf(now.entries, 7, {1996, 9, 30}, "typed 950 for 95");
    if (!reversal) return reversal.failure();
    return records::LedgerChange{{*reversal}, {}};
  });
  receive("95");
  // CARA pays her charge of Sep 2 late, on Sep 30 (R4).
  inBrelo([](const ledger::Ledger& now) {
    ledger::Entry payment = Made(Payment, {1996, 9, 30}, "CARA JONES", -8500);
    payment.method = ledger::Method::Cheque;
    payment.receipt = ledger::NextReceipt(now.entries);
    return platform::Outcome<records::LedgerChange>(records::LedgerChange{{payment}, {}});
  });

  const auto ledger = other_->ledger().read();
  ASSERT_TRUE(ledger) << ledger.message();
  std::vector<std::uint32_t> receipts;
  for (const ledger::Entry& e : ledger->entries)
    if (e.kind == Payment) receipts.push_back(e.receipt);
  EXPECT_EQ(receipts, (std::vector<std::uint32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(ledger::RuleProblems(ledger->entries).empty());
  // ABBOTT: 40.00 + 85.00 - 50.00 - 95.00 = -20.00, paid oldest first: Ben's 40.00, then
  // Amy's 85.00, the 20.00 over a credit of the first child. CARA: 85.00 - 85.00.
  const auto abbott = ledger::EntriesOfAccount(*ledger, "ABBOTT");
  EXPECT_EQ(ledger::BalanceOf(abbott), Money::Cents(-2000));
  EXPECT_EQ(ledger::BalanceOf(ledger::EntriesOfAccount(*ledger, "CARA JONES")), Money{});
  EXPECT_EQ(balancesOwed(), (std::vector<std::int64_t>{-2000, 0, 0}));

  // On Sep 29 Ben's opening balance is 28 days old and CARA's charge 27: both current.
  struct Aged {
    platform::CalendarDate asOf;
    std::int64_t abbottCurrent, abbottCredit, caraCurrent;
  } aged[] = {{{1996, 9, 29}, 4000, 0, 8500}, {{1996, 9, 30}, 0, -2000, 0}};
  for (const Aged& a : aged) {
    SCOPED_TRACE(a.asOf.day);
    for (const ledger::AccountAgeing& account : ledger::AgeingOfAccounts(*ledger, a.asOf)) {
      const bool isAbbott = account.account == "ABBOTT";
      EXPECT_EQ(account.ageing.current, Money::Cents(isAbbott ? a.abbottCurrent : a.caraCurrent))
          << account.account;
      EXPECT_EQ(account.ageing.credit, Money::Cents(isAbbott ? a.abbottCredit : 0));
      EXPECT_EQ(account.ageing.days31to60, Money{});
    }
  }
  const ledger::Statement september = ledger::StatementOf(abbott, {1996, 9, 2}, {1996, 9, 30});
  EXPECT_EQ(september.opening, Money::Cents(4000));
  EXPECT_EQ(september.lines.size(), 5u);  // the charge, three payments and the reversal
  EXPECT_EQ(september.closing, Money::Cents(-2000));
}

INSTANTIATE_TEST_SUITE_P(BothStores, AccountsMonthTest,
                         ::testing::Values(Kind::Folder, Kind::Database), [](const auto& info) {
                           return info.param == Kind::Folder ? "Folder" : "Database";
                         });

}  // namespace
