// A change of the accounts that children's records take part in, against both stores: the
// entries, the children and the payment history kept together or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "records/data_files.h"
#include "store/folder_store.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/test_database.h"
#include "tests/support/temp_dir.h"
#include "tests/xfer/xfer_fixture.h"

namespace {

using ledger::Entry;
using ledger::EntryKind;
using ledger::Money;

// Runs each test once on a folder and once on a PostgreSQL database, to show that changeAccounts
// keeps entries, children and history as one unit. SetUp prepares the chosen store with one child;
// a test reads that child, may store it again through store_ as another workstation would, and
// then makes the change through a second store opened on the same data. What was kept is read back
// through store_. The child as first read goes along with the change, and whether it still matches
// the stored one decides if the change is taken.
enum class Kind { Folder, Database };

Entry Charge(std::int64_t cents) {
  Entry e;
  e.date = {1996, 3, 1};
  e.kind = EntryKind::Charge;
  e.child = "AMY SMITH";
  e.text = "Tuition";
  e.amount = Money::Cents(cents);
  return e;
}

class AccountsChangeTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::Database) {
      const auto server = db_test::ServerConnectionString();
      // The skip leaves SetUp here with store_ still null; the test body is then not run.
      if (!server) GTEST_SKIP() << db_test::kNoServer;
      database_ = std::make_unique<db_test::TestDatabase>(*server);
      auto connection = store::PgConnection::Open(database_->conninfo());
      ASSERT_TRUE(connection) << connection.message();
      ASSERT_TRUE(store::InitSchema(*connection));
    } else {
      folder_.writeFile(records::kChildFileName, "");
    }
    store_ = open();
    ASSERT_TRUE(store_->addChild(store::Shelf::Roster, xfer_test::Child("AMY SMITH")));
  }

  // Each call gives a store of its own on the same folder or database, so a change made through
  // one has to be seen by the others through the stored data.
  std::unique_ptr<store::DataStore> open() const {
    if (GetParam() == Kind::Folder) return std::make_unique<store::FolderStore>(folder_.path());
    auto database = store::PgStore::Open(database_->conninfo());
    EXPECT_TRUE(database) << database.message();
    return std::make_unique<store::PgStore>(std::move(*database));
  }

  // Reads the child afresh on each call, with its present version. The roster must hold just the
  // one child that SetUp added.
  store::StoredChild amy() const {
    auto children = store_->children(store::Shelf::Roster);
    EXPECT_TRUE(children && children->size() == 1);
    return children->at(0);
  }

  // A charge and the child's Balance Owed set to it, with one entry for the history.
  platform::Outcome<store::AccountsChanged> charge(const store::StoredChild& opened) {
    // The caller's copy of the child may be out of date by now; that is what the tests vary. The
    // change pairs that copy with the changed record, so the store can compare it with what is
    // stored.
    return open()->changeAccounts([&](const ledger::Ledger&) {
      records::ChildRecord changed = opened.record;
      changed.setBalanceOwed(12.5L);
      store::AccountsChange change;
      change.entries = {Charge(1250)};
      change.children = {{opened, changed}};
      change.history = {records::HistoryRecord::Of(xfer_test::Child("AMY SMITH"), 1)};
      return platform::Outcome<store::AccountsChange>(change);
    });
  }

  // Members are destroyed in reverse order, so store_ goes before the database and the folder it
  // works on.
  testing_support::TempDir folder_;
  std::unique_ptr<db_test::TestDatabase> database_;
  std::unique_ptr<store::DataStore> store_;
};

TEST_P(AccountsChangeTest, EntriesChildrenAndHistoryAreKeptTogether) {
  const store::StoredChild opened = amy();
  auto made = charge(opened);
  ASSERT_TRUE(made) << made.message();
  ASSERT_EQ(made->entries.size(), 1u);
  EXPECT_EQ(made->entries[0].number, 1u);
  ASSERT_EQ(made->children.size(), 1u);
  EXPECT_NE(made->children[0].version, opened.version);

  EXPECT_EQ(amy().record.balanceOwed(), 12.5L);
  // The version handed back is the one a new read gives, so a caller can go on from it without
  // reading the child again.
  EXPECT_EQ(amy().version, made->children[0].version);
  auto ledger = store_->ledger().read();
  ASSERT_TRUE(ledger);
  ASSERT_EQ(ledger->entries.size(), 1u);
  EXPECT_EQ(ledger->entries[0].amount, Money::Cents(1250));
  auto history = store_->history();
  ASSERT_TRUE(history);
  EXPECT_EQ(history->size(), 1u);
}

TEST_P(AccountsChangeTest, AChildChangedMeanwhileRefusesTheWholeChange) {
  const store::StoredChild opened = amy();
  records::ChildRecord elsewhere = opened.record;
  elsewhere.setPaymentCount(1);  // an invoice stored at another workstation
  ASSERT_TRUE(store_->saveChild(opened, elsewhere, store::Change::Invoice));

  // The copy in opened still has the old payment count, so the whole change is refused: the count
  // of 1 stays, the 12.50 is not set, and neither entry nor history is added.
  EXPECT_FALSE(charge(opened));
  EXPECT_EQ(amy().record.paymentCount(), 1);
  EXPECT_EQ(amy().record.balanceOwed(), opened.record.balanceOwed());
  auto ledger = store_->ledger().read();
  ASSERT_TRUE(ledger);
  EXPECT_TRUE(ledger->entries.empty());
  EXPECT_TRUE(store_->history()->empty());
}

TEST_P(AccountsChangeTest, AChildWhoseBalanceOwedAloneChangedMeanwhileIsStillTheChildRead) {
  // A payment of the family kept the Balance Owed meanwhile; it is worked out again now.
  const store::StoredChild opened = amy();
  records::ChildRecord elsewhere = opened.record;
  elsewhere.setBalanceOwed(3.0L);
  ASSERT_TRUE(store_->saveChild(opened, elsewhere, store::Change::Edit));

  auto made = charge(opened);
  ASSERT_TRUE(made) << made.message();
  // The new balance replaces the 3.00 stored meanwhile; it is not added to it, which would give
  // 15.50.
  EXPECT_EQ(amy().record.balanceOwed(), 12.5L);
  EXPECT_EQ(store_->ledger().read()->entries.size(), 1u);
}

TEST_P(AccountsChangeTest, ABalanceOwedIsSetOnTheChildAsItIsNow) {
  // Another workstation stored the child since it was read (an invoice of the family).
  const store::StoredChild opened = amy();
  records::ChildRecord elsewhere = opened.record;
  elsewhere.setPaymentCount(1);
  ASSERT_TRUE(store_->saveChild(opened, elsewhere, store::Change::Invoice));

  auto made = open()->changeAccounts([&](const ledger::Ledger&) {
    store::AccountsChange change;
    change.entries = {Charge(725)};
    // The owed list names children without a copy as read, so the invoice stored in between does
    // not refuse the change. NOBODY is not on the roster: the name is passed over, and only Amy
    // comes back among the changed children.
    change.owed = {{"AMY SMITH", Money::Cents(725)}, {"NOBODY", Money::Cents(1)}};
    return platform::Outcome<store::AccountsChange>(change);
  });
  ASSERT_TRUE(made) << made.message();
  ASSERT_EQ(made->children.size(), 1u);
  EXPECT_EQ(amy().record.balanceOwed(), 7.25L);
  EXPECT_EQ(amy().record.paymentCount(), 1) << "the change made elsewhere stays";
  EXPECT_EQ(amy().version, made->children[0].version);
}

TEST_P(AccountsChangeTest, AFailureAfterTheChildIsSavedKeepsNothing) {
  // The entries' table refuses them once the child's row is updated; the folder's payment
  // history cannot be written.
  if (GetParam() == Kind::Database) {
    // The exception raised in the trigger aborts the transaction, which must also undo the update
    // of the child's row.
    database_->query(
        "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN RAISE EXCEPTION 'refused'; END $$; "
        "CREATE TRIGGER refuse BEFORE INSERT ON ledger_entry FOR EACH ROW EXECUTE FUNCTION "
        "refuse(); SELECT 1");
  } else {
    // A directory under the history file's name makes writing that file fail.
    std::filesystem::create_directory(folder_.path() / records::kHistoryFileName);
  }
  const store::StoredChild opened = amy();
  EXPECT_FALSE(charge(opened));
  EXPECT_EQ(amy().record.balanceOwed(), opened.record.balanceOwed());
  EXPECT_EQ(amy().version, opened.version);
  // Only the database's history is read here; in the folder a directory stands in its place.
  if (GetParam() == Kind::Database) {
    EXPECT_TRUE(store_->history()->empty());
  }
  auto ledger = store_->ledger().read();
  ASSERT_TRUE(ledger);
  EXPECT_TRUE(ledger->entries.empty());
}

INSTANTIATE_TEST_SUITE_P(BothStores, AccountsChangeTest,
                         ::testing::Values(Kind::Folder, Kind::Database), [](const auto& info) {
                           // Names the two runs Folder and Database in the test output instead of
                           // 0 and 1.
                           return info.param == Kind::Folder ? "Folder" : "Database";
                         });

}  // namespace
