// The billing run's data in both stores: what a billed entry bills, the deposits and the
// billing setup, written through the seam and read back as written, by this workstation and
// another one, and taken along by a whole copy of the store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ledger/balance.h"
#include "ledger/billing_setup.h"
#include "records/data_files.h"
#include "store/pg_column_check.h"
#include "store/pg_reading.h"
#include "tests/db/both_stores.h"
#include "tests/xfer/xfer_fixture.h"

namespace {

using ledger::Billed;
using ledger::ChargeKind;
using ledger::Entry;
using ledger::EntryKind;
using ledger::Money;
using records::LedgerChange;

// Makes an entry with fixed date, text and maker, so that the tests differ only in what they pass.
// An entry names either a child, whose family gives the account, or an account directly. The
// number and what is billed are left for the store and the caller to fill in.
Entry Made(EntryKind kind, std::string child, std::string account, std::int64_t cents) {
  Entry e;
  e.date = {1996, 3, 29};
  e.kind = kind;
  e.child = std::move(child);
  e.account = std::move(account);
  e.text = "Tuition Mar 25-31";
  e.amount = Money::Cents(cents);
  e.workstation = "OFFICE";
  e.user = "ANN";
  e.madeAt = {1996, 3, 29, 17, 0, 0};
  return e;
}

// Cara's week of 150.00: the county's part on its own account, the family's 40.00 on hers.
std::vector<Entry> CarasWeek() {
  // The last three values are the amount worked out, whether it was typed over, and whether this
  // is the payer's part. The week runs from Monday 25 to Sunday 31 March 1996.
  const Billed billed{ChargeKind::Tuition, "CARA JONES", {1996, 3, 25}, {1996, 3, 31},
                      Money::Cents(4000),  false,        false};
  Entry family = Made(EntryKind::Charge, "CARA JONES", "", 4000);
  family.billed = billed;
  // The county's entry has no child of its own, yet its billed part still names Cara. That name is
  // the link back to her, and the rename test depends on it. The two parts add up to her week:
  // 4000 + 11000 = 15000 cents.
  Entry county = Made(EntryKind::Charge, "", "COUNTY", 11000);
  county.billed = billed;
  county.billed->workedOut = Money::Cents(11000);
  county.billed->payerPart = true;
  // The fee was worked out as 5.00 but typed over as 6.00, so the entry's amount (600) and its
  // workedOut (500) differ. A store that mixed up the two would be caught.
  Entry fee = Made(EntryKind::Charge, "CARA JONES", "", 600);
  fee.billed = Billed{ChargeKind::LateFee, "CARA JONES", {1996, 3, 29}, {1996, 3, 29},
                      Money::Cents(500),   true,         false};
  return {family, county, fee};
}

// One payer and one subsidy beside the settings, enough for one record of each sort. The discount
// is held in hundredths, so 1000 reads as 10.00 in the database; the closing time keeps its
// default.
ledger::BillingSetup CountySetup() {
  ledger::BillingSetup setup;
  setup.settings.blockFee = Money::Cents(500);
  setup.settings.siblingDiscount = 1000;
  setup.payers = {{"COUNTY"}};
  setup.subsidies = {{"CARA JONES",
                      "COUNTY",
                      ledger::SubsidyPer::Week,
                      Money::Cents(11000),
                      0,
                      {1996, 3, 1},
                      std::nullopt}};
  return setup;
}

class BillingDataTest : public db_test::BothStoresTest {
 protected:
  // Makes a fixed change whatever the ledger holds, and returns the entries as the store wrote
  // them, so that a test can compare a later reading with them.
  platform::Outcome<std::vector<Entry>> change(store::DataStore& store, LedgerChange change) const {
    return store.ledger().change(
        [&](const ledger::Ledger&) { return platform::Outcome<LedgerChange>(change); });
  }
};

TEST_P(BillingDataTest, ABilledEntryIsReadBackAsWrittenHereAndElsewhere) {
  auto here = open();
  ASSERT_TRUE(change(*here, {{Made(EntryKind::Opening, "CARA JONES", "", 0)}, {}}));
  // This reading comes before the other stores write, so that the later one through the same store
  // must pick up their entries after having read the ledger once.
  ASSERT_TRUE(here->ledger().read());
  const auto made = change(*open(), {CarasWeek(), {}});
  ASSERT_TRUE(made) << made.message();
  ASSERT_TRUE(change(*open(), {{Made(EntryKind::Charge, "CARA JONES", "", 1)}, {}}));
  const auto other = open();
  for (store::DataStore* reader : {here.get(), other.get()}) {
    const auto read = reader->ledger().read();
    ASSERT_TRUE(read) << read.message();
    ASSERT_EQ(read->entries.size(), 5u);
    // The opening is entry 1, so Cara's three are at places 1 to 3 with numbers 2 to 4.
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(read->entries[k + 1].number, k + 2);
      EXPECT_EQ(read->entries[k + 1].billed, made->at(k).billed);
      EXPECT_EQ(read->entries[k + 1].amount, made->at(k).amount);
    }
    EXPECT_FALSE(read->entries[4].billed);
    // Detail records take no entry number: five entries are followed by number 6, although three
    // of them have a detail record as well.
    EXPECT_EQ(ledger::NextEntryNumber(*read), 6u);
  }
}

// A setup change goes through the seam as an invoice's does, in place of the setup there.
TEST_P(BillingDataTest, TheSetupIsReplacedWholeAndReadBack) {
  auto store = open();
  EXPECT_EQ(store->ledger().read()->setup, ledger::BillingSetup{});
  const auto changed = store->changeAccounts([](const ledger::Ledger& now) {
    store::AccountsChange change;
    change.setup = CountySetup();
    // The callback is given the ledger as it stands before the change, so it still sees the empty
    // setup here.
    EXPECT_EQ(now.setup, ledger::BillingSetup{});
    return platform::Outcome<store::AccountsChange>(change);
  });
  ASSERT_TRUE(changed) << changed.message();
  EXPECT_EQ(open()->ledger().read()->setup, CountySetup());
  // The second setup has no subsidies and closes at 17:30 (1050 minutes). Had the store merged it
  // into the first, Cara's subsidy would still be there.
  ledger::BillingSetup fewer = CountySetup();
  fewer.subsidies.clear();
  fewer.settings.closing = 17 * 60 + 30;
  ASSERT_TRUE(change(*store, {{}, {}, fewer}));
  EXPECT_EQ(open()->ledger().read()->setup, fewer);
  EXPECT_EQ(store->ledger().read()->setup, fewer);
}

// The JONES account: a deposit of 150.00 held apart leaves the family's own late fee owed.
TEST_P(BillingDataTest, ADepositIsHeldApartFromTheBalance) {
  auto store = open();
  // The deposit names the account itself, while the late fee below names only the child. The
  // family recorded first is what brings both together under JONES.
  Entry deposit = Made(EntryKind::Deposit, "", "JONES", -15000);
  deposit.method = ledger::Method::Cheque;
  deposit.receipt = 1;
  ASSERT_TRUE(change(*store, {{}, std::vector<ledger::Family>{{"JONES", {"CARA JONES"}}}}));
  ASSERT_TRUE(change(*store, {{Made(EntryKind::Charge, "CARA JONES", "", 500), deposit}, {}}));
  const auto read = open()->ledger().read();
  ASSERT_TRUE(read) << read.message();
  const auto jones = ledger::EntriesOfAccount(*read, "JONES");
  // Added together, the two entries would give -14500 and hide the fee that is still owed.
  EXPECT_EQ(ledger::BalanceOf(jones), Money::Cents(500));
  EXPECT_EQ(ledger::DepositOf(jones), Money::Cents(-15000));
  EXPECT_EQ(read->entries.at(1).kind, EntryKind::Deposit);
}

// A whole copy takes the billed entries' detail records and the setup along, and putting one
// back puts them back.
TEST_P(BillingDataTest, AWholeCopyTakesTheBillingDataAlong) {
  auto store = open();
  ASSERT_TRUE(change(*store, {CarasWeek(), {}}));
  ASSERT_TRUE(change(*store, {{}, {}, CountySetup()}));
  const auto copy = open()->contents();
  ASSERT_TRUE(copy) << copy.message();
  EXPECT_EQ(copy->entries.size(), 6u);  // three entries, each with its detail record
  // One record each for the settings, the payer and the subsidy.
  EXPECT_EQ(copy->billing.size(), 3u);
  // A further charge and an emptied setup make the store differ from the copy, so that putting the
  // copy back has to remove an entry as well as restore the setup.
  ASSERT_TRUE(change(*store, {{Made(EntryKind::Charge, "CARA JONES", "", 1)}, {}}));
  ASSERT_TRUE(change(*store, {{}, {}, ledger::BillingSetup{}}));
  ASSERT_TRUE(open()->replaceContents(*copy));
  EXPECT_EQ(*open()->contents(), *copy);
  const auto read = open()->ledger().read();
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(read->setup, CountySetup());
  ASSERT_EQ(read->entries.size(), 3u);
  EXPECT_EQ(read->entries[1].billed, CarasWeek()[1].billed);
}

// A reading of one moment gives the entries file with each billed entry's detail record
// after its entry's, and the billing setup's file, as a whole copy holds them.
TEST_P(BillingDataTest, AReadingOfOneMomentGivesTheFilesAWholeCopyHolds) {
  if (GetParam() == db_test::StoreKind::Folder) GTEST_SKIP() << "a database's reading";
  auto store = open();
  ASSERT_TRUE(change(*store, {CarasWeek(), {}}));
  ASSERT_TRUE(change(*store, {{}, {}, CountySetup()}));
  const auto copy = open()->contents();
  ASSERT_TRUE(copy) << copy.message();
  auto reading = store::PgReading::Open(database_->conninfo(), "test");
  ASSERT_TRUE(reading) << reading.message();
  // Reads all records of one kind, from the first on, into a buffer of exactly count times record
  // size, so that the bytes can be compared with the copy's.
  const auto bytesOf = [&](store::RecordKind kind) {
    const auto count = reading->count(kind);
    EXPECT_TRUE(count) << count.message();
    std::vector<std::uint8_t> bytes(*count * store::RecordSizeOf(kind));
    EXPECT_TRUE(reading->read(kind, 0, bytes));
    return bytes;
  };
  // Joins the copy's records end to end without separators, the form in which the reading gives
  // them.
  const auto flat = [](const auto& records) {
    std::vector<std::uint8_t> bytes;
    for (const auto& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
  };
  EXPECT_EQ(bytesOf(store::RecordKind::Entries), flat(copy->entries));
  EXPECT_EQ(bytesOf(store::RecordKind::Billing), flat(copy->billing));
}

// A child renamed keeps what was billed for it and its subsidy under its new name, so that
// no day is billed again and the payer still pays its part.
TEST_P(BillingDataTest, ARenameTakesWhatWasBilledForTheChildAndItsSubsidy) {
  auto store = open();
  const auto opened = store->addChild(store::Shelf::Roster, xfer_test::Child("CARA JONES"));
  ASSERT_TRUE(opened) << opened.message();
  ASSERT_TRUE(change(*store, {CarasWeek(), {}}));
  ASSERT_TRUE(change(*store, {{}, {}, CountySetup()}));
  // The rename needs the stored child that addChild returned, and goes through another store than
  // the one that added it.
  const auto renamed = open()->renameChild(*opened, xfer_test::Child("CARA SMITH"));
  ASSERT_TRUE(renamed) << renamed.message();
  const auto read = open()->ledger().read();
  ASSERT_TRUE(read) << read.message();
  for (const Entry& entry : read->entries) {
    SCOPED_TRACE(entry.number);
    ASSERT_TRUE(entry.billed);
    EXPECT_EQ(entry.billed->child, "CARA SMITH");
    // The family's entries change both names. The county's had no child of its own and must not
    // gain one, though its billed part follows the rename.
    EXPECT_EQ(entry.child, entry.billed->payerPart ? "" : "CARA SMITH");
  }
  // The detail record is written anew with the name; the fee's worked-out amount must not be
  // disturbed by that.
  EXPECT_EQ(read->entries[2].billed->workedOut, Money::Cents(500));
  ASSERT_EQ(read->setup.subsidies.size(), 1u);
  EXPECT_EQ(read->setup.subsidies[0].child, "CARA SMITH");
  EXPECT_EQ(read->setup.payers, CountySetup().payers);
}

// What the tables hold for plain SQL, and what they refuse: a change of what an entry bills.
TEST_P(BillingDataTest, TheDatabaseShowsWhatIsBilledAndKeepsItAppendOnly) {
  if (GetParam() == db_test::StoreKind::Folder) GTEST_SKIP() << "the database's own tables";
  auto store = open();
  ASSERT_TRUE(change(*store, {CarasWeek(), {}}));
  ASSERT_TRUE(change(*store, {{Made(EntryKind::Deposit, "", "JONES", -15000)}, {}}));
  ASSERT_TRUE(change(*store, {{}, {}, CountySetup()}));
  // concat_ws leaves out NULLs, so the deposit, which bills nothing, shows only its number and
  // kind.
  EXPECT_EQ(database_->query("SELECT string_agg(concat_ws(' ', entry, kind, charge_kind, "
                             "billed_child, billed_from, worked_out_cents, typed_over, "
                             "payer_part), '; ' ORDER BY entry) FROM ledger_entry"),
            "1 charge tuition CARA JONES 1996-03-25 4000 f f; "
            "2 charge tuition CARA JONES 1996-03-25 11000 f t; "
            "3 charge latefee CARA JONES 1996-03-29 500 t f; 4 deposit");
  EXPECT_EQ(database_->query("SELECT concat_ws(' ', closing_minutes, block_fee_cents, "
                             "sibling_discount, weekly_without_visits) FROM billing_settings"),
            "1080 500 10.00 t");
  EXPECT_EQ(database_->query("SELECT concat_ws(' ', child_name, payer_name, per, amount_cents, "
                             "from_date, through_date IS NULL) FROM subsidy"),
            "CARA JONES COUNTY week 11000 1996-03-01 t");
  // Each of these must be refused, whether it touches a typed column, a single byte of the record
  // behind it, or takes the detail away altogether.
  for (const char* change :
       {"worked_out_cents = 1", "typed_over = true", "charge_kind = 'discount'",
        "billed_record = overlay(billed_record PLACING '\\x01'::bytea FROM 60)",
        "billed_record = NULL", "charge_kind = NULL"}) {
    SCOPED_TRACE(change);
    EXPECT_THROW(
        database_->query(std::string("UPDATE ledger_entry SET ") + change + " WHERE entry = 1"),
        std::exception);
  }
  auto connection = store::PgConnection::Open(database_->conninfo());
  ASSERT_TRUE(connection);
  const auto clean = store::CheckTypedColumns(*connection);
  ASSERT_TRUE(clean) << clean.message();
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(clean->empty()) << clean->front();
  // With the trigger on, the next UPDATE would be refused like those above. It is turned off so
  // that a column can be made to disagree with its record.
  database_->query("ALTER TABLE ledger_entry DISABLE TRIGGER ledger_entry_append_only");
  database_->query("UPDATE ledger_entry SET billed_through = '1996-03-30' WHERE entry = 2");
  database_->query("UPDATE payer SET payer_name = 'STATE'");
  const auto problems = store::CheckTypedColumns(*connection);
  ASSERT_TRUE(problems) << problems.message();
  // One problem for entry 2, whose column now ends on 30 March while its record says the 31st, and
  // one for the payer, renamed in its column alone.
  EXPECT_EQ(problems->size(), 2u);
}

// Runs each test once per store. The folder runs need no server; the tests of the database's own
// tables skip themselves there.
INSTANTIATE_TEST_SUITE_P(BothStores, BillingDataTest,
                         ::testing::Values(db_test::StoreKind::Folder,
                                           db_test::StoreKind::Database),
                         db_test::StoreKindName);

}  // namespace
