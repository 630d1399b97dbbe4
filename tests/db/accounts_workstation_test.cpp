// brelo4's invoice and Receive a payment on a database whose accounts are started, beside
// another workstation: the payment slot and the entries in one transaction, and an invoice
// and a payment of one family at once both kept with the Balance Owed right after both.
#include <gtest/gtest.h>

#include <memory>

#include "kit/keys.h"
#include "records/child_names.h"
#include "records/real48.h"
#include "services/colours.h"
#include "services/services.h"
#include "services/store_keeper.h"
#include "shell/commands.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/test_database.h"
#include "tests/support/app_rig.h"
#include "tests/support/golden.h"

namespace {

namespace key = kit::key;
using ledger::Money;
using records::ChildRecord;

ChildRecord Child(const std::string& name) {
  ChildRecord child = ChildRecord::NewChild();
  child.setPadded(records::child::childName, name);
  child.setRateAmount(records::RoundToReal48(85));
  child.setCut(records::child::ratePer, "WEEKLY");
  return child;
}

class AccountsWorkstationTest : public ::testing::Test, public testing_support::AppRig {
 protected:
  AccountsWorkstationTest() : AppRig(true, {1996, 9, 30, 10, 30, 0}) {}

  void SetUp() override {
    if (!db_test::ServerConnectionString()) GTEST_SKIP() << db_test::kNoServer;
    database_ = std::make_unique<db_test::TestDatabase>(*db_test::ServerConnectionString());
    auto connection = store::PgConnection::Open(database_->conninfo());
    ASSERT_TRUE(connection) << connection.message();
    ASSERT_TRUE(store::InitSchema(*connection));
    other_ = open();
    services::SetUpColours(ui);
    services::DrawFrame(ui);
  }

  std::unique_ptr<store::PgStore> open() const {
    auto database = store::PgStore::Open(database_->conninfo());
    EXPECT_TRUE(database) << database.message();
    return std::make_unique<store::PgStore>(std::move(*database));
  }

  // Amy and Ben of the family SMITH, the accounts started with nothing owed.
  void smithFamily() {
    ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("AMY SMITH")));
    ASSERT_TRUE(other_->addChild(store::Shelf::Roster, Child("BEN SMITH")));
    change({{}, std::vector<ledger::Family>{{"SMITH", {"AMY SMITH", "BEN SMITH"}}}});
    std::vector<ledger::Entry> openings;
    for (const char* child : {"AMY SMITH", "BEN SMITH"}) {
      ledger::Entry e;
      e.date = {1996, 9, 1};
      e.kind = ledger::EntryKind::Opening;
      e.child = child;
      openings.push_back(e);
    }
    change({openings, {}});
  }
  void change(const records::LedgerChange& made) {
    ASSERT_TRUE(other_->ledger().change(
        [&](const ledger::Ledger&) { return platform::Outcome<records::LedgerChange>(made); }));
  }

  void start() {
    state.keeper = std::make_unique<services::StoreKeeper>(open(), ui);
    const auto folder = platform::DosFolderListing::Read(dir.path());
    ASSERT_TRUE(folder);
    state.keeper->open(state, *folder);
  }
  void run(std::int16_t code) {
    ui.setLastKey(key::Enter);
    runOut([&] { shell::RunCommand(state, code); });
  }
  bool shows(const std::string& text) const {
    return backend.shown().textDump().find(text) != std::string::npos;
  }
  ChildRecord storedChild(std::size_t k) const {
    auto children = other_->children(store::Shelf::Roster);
    EXPECT_TRUE(children && children->size() > k);
    return children->at(k).record;
  }
  // Amy's invoice of one week at 85.00, 50.00 paid, ended with F10.
  void invoiceKeys() {
    press(key::Enter);  // Amy, from the list
    press(key::Tab);
    type("09231996");
    type("09271996");
    press(key::Tab, 4);
    type("50");
    press(key::F10);
  }

  std::unique_ptr<db_test::TestDatabase> database_;
  std::unique_ptr<store::PgStore> other_;
};

TEST_F(AccountsWorkstationTest, TheInvoicesSlotAndEntriesAreStoredInOneTransaction) {
  smithFamily();
  start();
  invoiceKeys();
  run(502);
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_EQ(
      database_->query("SELECT string_agg(kind || ' ' || amount_cents || ' ' || "
                       "coalesce(receipt::text, '-'), ', ' ORDER BY entry) FROM ledger_entry"),
      "opening 0 -, opening 0 -, charge 8500 -, payment -5000 1");
  EXPECT_EQ(storedChild(0).paymentCount(), 1);
  EXPECT_EQ(storedChild(0).balanceOwed(), 35.0L);
}

TEST_F(AccountsWorkstationTest, AFailureBetweenTheSlotAndTheEntriesKeepsNeither) {
  smithFamily();
  database_->query(
      "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
      "$$ BEGIN RAISE EXCEPTION 'refused'; END $$; "
      "CREATE TRIGGER refuse BEFORE INSERT ON ledger_entry FOR EACH ROW EXECUTE FUNCTION "
      "refuse(); SELECT 1");
  start();
  invoiceKeys();
  run(502);
  EXPECT_TRUE(shows("refused")) << backend.shown().textDump();
  EXPECT_TRUE(printer->jobs().empty());
  EXPECT_EQ(storedChild(0).paymentCount(), 0);
  EXPECT_EQ(database_->query("SELECT count(*) FROM ledger_entry"), "2");
}

TEST_F(AccountsWorkstationTest, AnInvoiceAndAPaymentOfOneFamilyAtOnceAreBothStored) {
  smithFamily();
  start();
  run(101);  // a first command reads the children
  // While this workstation types a payment of 100.00 for SMITH, the other one stores Ben's
  // invoice of 85.00, nothing paid, with his Balance Owed.
  press(key::Enter);  // SMITH (family); the amount comes first
  backend.pushHappening([&] {
    auto made = other_->changeAccounts([&](const ledger::Ledger&) {
      store::AccountsChange change;
      ledger::Entry charge;
      charge.date = {1996, 9, 30};
      charge.kind = ledger::EntryKind::Charge;
      charge.child = "BEN SMITH";
      charge.amount = Money::Cents(8500);
      change.entries = {charge};
      change.owed = {{"BEN SMITH", Money::Cents(8500)}};
      return platform::Outcome<store::AccountsChange>(change);
    });
    ASSERT_TRUE(made) << made.message();
  });
  type("100");
  press(key::Tab);
  type("cash");
  press(key::F10);
  run(701);
  EXPECT_FALSE(shows("ERROR")) << backend.shown().textDump();
  EXPECT_EQ(database_->query("SELECT count(*) FROM ledger_entry WHERE kind = 'payment'"), "1");
  // The payment paid Ben's charge; what is left over is a credit of the first child.
  EXPECT_EQ(storedChild(0).balanceOwed(), -15.0L);
  EXPECT_EQ(storedChild(1).balanceOwed(), 0.0L);
}

TEST_F(AccountsWorkstationTest, AnInvoiceOpenWhileAPaymentOfTheFamilyIsStoredIsStoredToo) {
  smithFamily();
  start();
  press(key::Enter);  // Amy, from the list
  // The other workstation takes 20.00 from SMITH while Amy's invoice is open; its Balance
  // Owed changes, nothing else of hers.
  backend.pushHappening([&] {
    auto made = other_->changeAccounts([&](const ledger::Ledger&) {
      store::AccountsChange change;
      ledger::Entry payment;
      payment.date = {1996, 9, 30};
      payment.kind = ledger::EntryKind::Payment;
      payment.account = "SMITH";
      payment.amount = Money::Cents(-2000);
      payment.method = ledger::Method::Cash;
      payment.receipt = 1;
      change.entries = {payment};
      change.owed = {{"AMY SMITH", Money::Cents(-2000)}, {"BEN SMITH", Money{}}};
      return platform::Outcome<store::AccountsChange>(change);
    });
    ASSERT_TRUE(made) << made.message();
  });
  press(key::Tab);
  type("09231996");
  type("09271996");
  press(key::Tab, 4);
  type("50");
  press(key::F10);
  run(502);
  EXPECT_FALSE(shows("ERROR")) << backend.shown().textDump();
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_EQ(storedChild(0).paymentCount(), 1);
  EXPECT_EQ(storedChild(0).balanceOwed(), 15.0L);  // 85.00 less 20.00 and 50.00
  EXPECT_EQ(database_->query("SELECT max(receipt) FROM ledger_entry"), "2");
}

// Two invoices of one week on a database: the second fills in no hour the first billed (what
// a charge bills is kept there) and names the day billed.
TEST_F(AccountsWorkstationTest, ASecondInvoiceOfTheWeekBillsNoHourTwice) {
  ChildRecord ben = Child("BEN JONES");
  ben.setRateAmount(records::RoundToReal48(2.5L));
  ben.setCut(records::child::ratePer, "HOURLY");
  ASSERT_TRUE(other_->addChild(store::Shelf::Roster, ben));
  ledger::Entry opening;
  opening.date = {1996, 9, 1};
  opening.kind = ledger::EntryKind::Opening;
  opening.child = "BEN JONES";
  change({{opening}, {}});
  const auto visit = [&](int day, int in, int out) {
    const platform::CalendarDate date = day > 30 ? platform::CalendarDate{1996, 10, day - 30}
                                                 : platform::CalendarDate{1996, 9, day};
    const auto made =
        records::SignIn(other_->attendance(), "BEN JONES", {date, in * 60}, "MOTHER", false);
    ASSERT_TRUE(made) << made.message();
    ASSERT_TRUE(
        records::SignOut(other_->attendance(), made->id, {date, out * 60}, "MOTHER", false));
  };
  visit(30, 8, 16);  // Monday
  clock.set({1996, 9, 30, 17, 0, 0});
  start();
  press(key::Enter);  // Ben
  press(key::F10);    // the weekly hours
  press(key::F10);
  run(502);
  const auto ledger = other_->ledger().read();
  ASSERT_TRUE(ledger) << ledger.message();
  ASSERT_EQ(ledger->entries.size(), 2u);
  EXPECT_EQ(ledger->entries[1].billed, (ledger::Billed{ledger::ChargeKind::Tuition,
                                                       "BEN JONES",
                                                       {1996, 9, 30},
                                                       {1996, 9, 30},
                                                       Money::Cents(2000)}));

  visit(30, 17, 18);  // typed in late: Monday is billed
  visit(31, 8, 12);   // Tuesday
  clock.set({1996, 10, 1, 17, 0, 0});
  press(key::Enter);
  run(502);
  const auto hours = [&](int row) {
    std::string shown = shownAt(44, row, 8);
    std::erase(shown, ' ');
    return shown;
  };
  EXPECT_EQ(hours(6) + "|" + hours(8), "|4.00") << backend.shown().textDump();
  EXPECT_TRUE(shows("Billed: Mon")) << backend.shown().textDump();
}

}  // namespace
