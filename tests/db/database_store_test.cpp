// What only the database store does: its schema versions, its typed columns as an
// accountant reads them, two workstations at the same moment, and a broken connection.
#include <gtest/gtest.h>

#include <barrier>
#include <cstdlib>
#include <thread>

#include "records/ledger_record.h"
#include "records/real48.h"
#include "records/visit_corrections.h"
#include "store/exact_decimal.h"
#include "store/pg_rows.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "store/store_messages.h"
#include "tests/db/test_database.h"
#include "tests/xfer/xfer_fixture.h"

namespace {

using records::ChildRecord;
using store::Change;
using store::Shelf;

// The record agrees with itself: the balance owed is the payment negated and the year-to-date sum
// equals it. The 8 is what BEN's monday and sunday columns are later expected to read back.
ChildRecord PaidChild(std::string_view name, long double amount, std::string_view entry) {
  ChildRecord child = xfer_test::Child(name);
  xfer_test::AddPayment(child, {std::string(entry), "03011996", "03151996", amount, 8});
  child.setBalanceOwed(-amount);
  child.setPaidYearToDate(amount);
  return child;
}

class DatabaseTest : public ::testing::Test {
 protected:
  // GTEST_SKIP leaves SetUp at once and gtest then passes over the test body, so no test runs with
  // database_ still null.
  void SetUp() override {
    const auto server = db_test::ServerConnectionString();
    if (!server) GTEST_SKIP() << db_test::kNoServer;
    database_ = std::make_unique<db_test::TestDatabase>(*server);
  }
  // EXPECT instead of ASSERT, because gtest's fatal assertions compile only in functions that
  // return void.
  store::PgConnection connect() const {
    auto connection = store::PgConnection::Open(database_->conninfo());
    EXPECT_TRUE(connection) << connection.message();
    return std::move(*connection);
  }
  // Calling this twice in one test gives two stores on the same database, which stand for two
  // workstations. The tables must be there first (see init()), since Open refuses a database
  // without them.
  store::PgStore openStore() const {
    auto opened = store::PgStore::Open(database_->conninfo());
    EXPECT_TRUE(opened) << opened.message();
    return std::move(*opened);
  }
  void init() const {
    auto connection = connect();
    ASSERT_TRUE(store::InitSchema(connection));
  }
  // Goes through the test database and not through the store under test. Answers are compared as
  // text: true is "t" and a count of one is "1".
  std::string query(const std::string& sql) const { return database_->query(sql); }

  std::unique_ptr<db_test::TestDatabase> database_;
};

TEST_F(DatabaseTest, InitMakesTheNewestSchemaOnceAndRefusesADatabaseThatHasIt) {
  auto connection = connect();
  ASSERT_TRUE(store::InitSchema(connection));
  EXPECT_EQ(*store::SchemaVersion(connection), store::kSchemaVersion);
  const auto again = store::InitSchema(connection);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.message(), "the database holds BRELO's tables already (schema version " +
                                 std::to_string(store::kSchemaVersion) + "); nothing was changed");
}

TEST_F(DatabaseTest, OpeningUpgradesAnOlderSchemaAndRefusesANewerOneOrNone) {
  const auto none = store::PgStore::Open(database_->conninfo());
  ASSERT_FALSE(none);
  EXPECT_EQ(none.message(), "the database holds no BRELO tables: run \"xfer4 db init\" first");

  {
    auto connection = connect();
    ASSERT_TRUE(store::InitSchemaAt(connection, 1));
  }
  EXPECT_EQ(query("SELECT to_regclass('all_payments') IS NULL"), "t");
  ASSERT_TRUE(store::PgStore::Open(database_->conninfo()));
  EXPECT_EQ(query("SELECT version FROM brelo_schema"), std::to_string(store::kSchemaVersion));
  EXPECT_EQ(query("SELECT to_regclass('all_payments') IS NOT NULL AND "
                  "to_regclass('attendance') IS NOT NULL AND "
                  "to_regclass('ledger_entry_money') IS NOT NULL"),
            "t");

  const std::string later = std::to_string(store::kSchemaVersion + 1);
  query("UPDATE brelo_schema SET version = " + later);
  const auto newer = store::PgStore::Open(database_->conninfo());
  ASSERT_FALSE(newer);
  EXPECT_EQ(newer.message(),
            "the database's schema version " + later + " is newer than this program's (" +
                std::to_string(store::kSchemaVersion) + "): use the newer BRELO that made it");
  EXPECT_EQ(query("SELECT version FROM brelo_schema"), later);
}

// A database of the accounts' schema keeps its entries through the upgrade to the billing
// run's: they bill nothing, and billed entries, deposits and a setup are kept beside them.
TEST_F(DatabaseTest, TheUpgradeFromTheAccountsSchemaKeepsTheEntries) {
  {
    auto connection = connect();
    ASSERT_TRUE(store::InitSchemaAt(connection, 7));
  }
  ledger::Entry opening;
  opening.number = 1;
  opening.date = {1996, 3, 1};
  opening.kind = ledger::EntryKind::Opening;
  opening.child = "AMY";
  opening.amount = ledger::Money::Cents(7313);
  opening.madeAt = {1996, 3, 1, 9, 0, 0};
  const records::EntryBytes record = records::EntryRecordOf(opening);
  std::string hex;
  for (const std::uint8_t byte : record) {
    constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  query(
      "INSERT INTO ledger_entry (entry, entry_date, kind, account, child_name, text, "
      "amount_cents, method, reference, workstation, user_name, made_at, record) VALUES (1, "
      "'1996-03-01', 'opening', '', 'AMY', '', 7313, '', '', '', '', '1996-03-01 09:00:00', "
      "'\\x" +
      hex + "')");
  auto db = openStore();
  EXPECT_EQ(query("SELECT version FROM brelo_schema"), "8");
  ledger::Entry deposit = opening;
  deposit.number = ledger::Entry::kNew;
  deposit.kind = ledger::EntryKind::Deposit;
  deposit.amount = ledger::Money::Cents(-15000);
  ledger::Entry billed = opening;
  billed.number = ledger::Entry::kNew;
  billed.kind = ledger::EntryKind::Charge;
  billed.billed = ledger::Billed{ledger::ChargeKind::Tuition, "AMY", {1996, 3, 4}, {1996, 3, 10},
                                 ledger::Money::Cents(7313),  false, false};
  ledger::BillingSetup setup;
  setup.payers = {{"COUNTY"}};
  for (records::LedgerChange change :
       {records::LedgerChange{{deposit, billed}, {}}, records::LedgerChange{{}, {}, setup}}) {
    const auto made = db.ledger().change(
        [&](const ledger::Ledger&) { return platform::Outcome<records::LedgerChange>(change); });
    ASSERT_TRUE(made) << made.message();
  }
  const auto read = openStore().ledger().read();
  ASSERT_TRUE(read) << read.message();
  ASSERT_EQ(read->entries.size(), 3u);
  EXPECT_FALSE(read->entries[0].billed);
  EXPECT_EQ(read->entries[0].amount, opening.amount);
  EXPECT_EQ(read->entries[2].billed, billed.billed);
  EXPECT_EQ(read->setup, setup);
  EXPECT_EQ(query("SELECT count(*) FROM ledger_entry WHERE billed_record IS NULL"), "2");
}

// The money columns hold the 6-byte real's value exactly: read back, it gives the same bytes.
TEST_F(DatabaseTest, AmountsAreTheExactStoredValueAndDatesAreDatesForPlainSql) {
  init();
  auto db = openStore();
  // 0.1 has no exact binary form, so the column must show the rounded 6-byte value and not a tidy
  // 0.1.
  ChildRecord amy = PaidChild("AMY SMITH", 0.1L, "Mar 15, 1996");
  // Digits are month, day, year: this is February 30. The date column is then NULL and the digits
  // stay readable beside it, while 09031996 below becomes 1996-09-03.
  xfer_test::SetDigits(amy, records::child::birthDate, "02301994");  // no real date
  xfer_test::SetDigits(amy, records::child::startDate, "09031996");
  ASSERT_TRUE(db.addChild(Shelf::Roster, amy));
  ASSERT_TRUE(db.addChild(Shelf::Roster, PaidChild("BEN", 1234.56L, "Apr 1, 1996")));

  const std::string amount = query(
      "SELECT amount_paid FROM payment JOIN child USING (child_id) "
      "WHERE child_name = 'AMY SMITH'");
  EXPECT_EQ(amount, *store::ExactDecimal(records::RoundToReal48(0.1L)));
  // Parsing the column's text and encoding it again must give the original six bytes, so no digit
  // that matters was lost on the way.
  EXPECT_EQ(records::EncodeReal48(std::strtold(amount.c_str(), nullptr)),
            records::EncodeReal48(0.1L));
  // The entry date was given as text, "Mar 15, 1996", yet it can be compared as a date. BEN fails
  // both conditions: April 1 is outside the range and 1234.56 is not below 1.
  EXPECT_EQ(query("SELECT child_name FROM all_payments WHERE entry_date BETWEEN '1996-03-01' AND "
                  "'1996-03-31' AND amount_paid < 1"),
            "AMY SMITH");
  EXPECT_EQ(query("SELECT child_name FROM all_payments WHERE amount_paid > 1000"), "BEN");
  EXPECT_EQ(query("SELECT format('%s|%s|%s', birth_date IS NULL, birth_date_digits, start_date) "
                  "FROM child WHERE child_name = 'AMY SMITH'"),
            "t|02301994|1996-09-03");
  EXPECT_EQ(query("SELECT format('%s|%s|%s', monday, sunday, entry_date_text) FROM all_payments "
                  "WHERE child_name = 'BEN'"),
            "8|8|Apr 1, 1996");
  // Text in code page 437 reads as UTF-8, without the field's padding.
  ASSERT_TRUE(db.addChild(Shelf::Archive, xfer_test::Child("REN\x90 \x84")));
  // In that code page 0x90 is É and 0x84 is ä. The bar directly after the name would expose any
  // blanks left on it.
  EXPECT_EQ(query("SELECT child_name || '|' || shelf FROM child WHERE child_name LIKE 'REN%'"),
            "REN\u00C9 \u00E4|archive");
  // A visit's number reads as the number its record holds.
  records::Visit visit;
  visit.childName = "AMY SMITH";
  visit.in = {{1997, 3, 3}, 8 * 60};
  store::StoreContents visits;
  // 70000 is past 65535, the most that 16 bits hold; a number cut to 16 bits would read 4464.
  visits.attendance.push_back(records::AttendanceRecordOf(visit, 70'000));
  // The other lists in visits are empty, and replacing puts them in place too, so checks on the
  // children added above must come before this.
  ASSERT_TRUE(db.replaceContents(visits));
  EXPECT_EQ(query("SELECT visit FROM attendance"), "70000");
}

// Two invoices for one child at the same moment from two workstations: one goes through.
TEST_F(DatabaseTest, OfTwoSavesOfOneChildAtOnceExactlyOneGoesThrough) {
  init();
  auto office = openStore(), door = openStore();
  ASSERT_TRUE(office.addChild(Shelf::Roster, xfer_test::Child("AMY SMITH")));
  for (int round = 0; round < 5; ++round) {
    // Read anew in each round, because the save that won the last round gave the child another
    // version. Both threads save over this same one.
    const auto opened = office.children(Shelf::Roster)->front();
    // Holds the first thread until the second arrives, so that the two saves start together.
    std::barrier start(2);
    // Each thread fills its own optional, and the test reads them only after both joins, so they
    // need no lock.
    std::optional<platform::Outcome<store::StoredChild>> atOffice, atDoor;
    const auto invoice = [&](store::PgStore& from, auto& result, long double amount) {
      start.arrive_and_wait();
      result.emplace(
          from.saveChild(opened, PaidChild("AMY SMITH", amount, "Mar 15, 1996"), Change::Invoice));
    };
    std::thread one([&] { invoice(office, atOffice, 10); });
    std::thread two([&] { invoice(door, atDoor, 20); });
    one.join();
    two.join();
    // Fatal, because the next line picks the refused outcome by looking at the office's alone,
    // which is right only if exactly one failed.
    ASSERT_NE(atOffice->ok(), atDoor->ok());
    const auto& refused = atOffice->ok() ? *atDoor : *atOffice;
    EXPECT_EQ(refused.message(), store::ChangedElsewhereMessage(Change::Invoice));
    // The stored payment must be the winner's, 10 from the office or 20 from the door. A save
    // replaces the child's payments, so the count stays 1 through all five rounds.
    EXPECT_EQ(query("SELECT amount_paid FROM payment"), atOffice->ok() ? "10" : "20");
    EXPECT_EQ(query("SELECT count(*) FROM payment"), "1");
  }
}

// Two doors signing one child in at the same moment: the table is taken by one change at a
// time, so exactly one sign-in is recorded.
TEST_F(DatabaseTest, OfTwoSignInsOfOneChildAtOnceExactlyOneIsRecorded) {
  init();
  auto front = openStore(), back = openStore();
  const records::Moment morning{{1997, 3, 3}, 8 * 60};
  for (int round = 0; round < 5; ++round) {
    // A new name for each round: the visit signed in by the round before is still open and would
    // get both doors refused.
    const std::string name = "CHILD " + std::to_string(round);
    std::barrier start(2);
    std::optional<platform::Outcome<records::Visit>> atFront, atBack;
    const auto signIn = [&](store::PgStore& door, auto& result) {
      start.arrive_and_wait();
      result.emplace(records::SignIn(door.attendance(), name, morning, "MOTHER", false));
    };
    std::thread one([&] { signIn(front, atFront); });
    std::thread two([&] { signIn(back, atBack); });
    one.join();
    two.join();
    EXPECT_NE(atFront->ok(), atBack->ok());
    EXPECT_EQ(query("SELECT count(*) FROM attendance WHERE child_name = '" + name + "'"), "1");
  }
}

// Four doors, each signing its own children in and out at the same time: every change is
// recorded once, numbered by its place, none lost to another door's.
TEST_F(DatabaseTest, DoorsSigningDifferentChildrenAtOnceRecordEveryVisit) {
  init();
  constexpr int kDoors = 4, kVisits = 6;
  std::vector<store::PgStore> doors;
  for (int k = 0; k < kDoors; ++k) doors.push_back(openStore());
  std::barrier start(kDoors);
  std::vector<std::thread> threads;
  std::vector<int> failures(kDoors);
  for (int k = 0; k < kDoors; ++k)
    threads.emplace_back([&, k] {
      start.arrive_and_wait();
      for (int v = 0; v < kVisits; ++v) {
        const std::string name = "DOOR " + std::to_string(k);
        const auto in = records::SignIn(doors[k].attendance(), name, {{1997, 3, 3}, 8 * 60 + v},
                                        "MOTHER", false);
        if (!in || !records::SignOut(doors[k].attendance(), in->id, {{1997, 3, 3}, 9 * 60 + v},
                                     "MOTHER", false))
          ++failures[k];
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(kDoors));

  const auto reading = openStore().attendance().read();
  ASSERT_TRUE(reading) << reading.message();
  EXPECT_EQ(reading->wholeRecords, 2u * kDoors * kVisits);
  EXPECT_TRUE(reading->unreadable.empty());
  ASSERT_EQ(reading->visits.size(), std::size_t{kDoors * kVisits});
  for (const records::Visit& visit : reading->visits) EXPECT_FALSE(visit.here()) << visit.id;
}

// A door decides on the child's visits before it takes the table; a sign-in of the same
// child that another door records meanwhile is found once the table is taken, and this
// door's sign-in is decided again on it and refused.
TEST_F(DatabaseTest, ASignInOfTheChildRecordedWhileADoorDecidedIsNotDoubled) {
  init();
  auto door = openStore();
  auto elsewhere = connect();
  ASSERT_TRUE(elsewhere.runScript("BEGIN; LOCK TABLE attendance IN SHARE ROW EXCLUSIVE MODE").ok());
  std::optional<platform::Outcome<records::Visit>> signedIn;
  std::thread atDoor([&] {
    signedIn.emplace(
        records::SignIn(door.attendance(), "AMY", {{1997, 3, 3}, 9 * 60}, "FATHER", false));
  });
  // Until the door waits for the table.
  while (query("SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = "
               "'attendance'::regclass") == "0")
    std::this_thread::yield();
  records::Visit other;
  other.childName = "AMY";
  other.in = {{1997, 3, 3}, 8 * 60 + 5};
  ASSERT_TRUE(store::InsertAttendance(elsewhere, 1, records::AttendanceRecordOf(other, 0)));
  ASSERT_TRUE(elsewhere.runScript("COMMIT").ok());
  atDoor.join();

  ASSERT_FALSE(*signedIn);
  EXPECT_EQ(signedIn->message(), "AMY was signed in at 08:05 already.");
  EXPECT_EQ(query("SELECT count(*) FROM attendance"), "1");
}

// A correction's reason follows the visit's state as a record of its own: a later change
// of the child, named by the child or by the visit, still reads that child's visits alone
// and finds the visit in its corrected state.
TEST_F(DatabaseTest, AReasonRecordLeavesAChangeOfTheChildToItsOwnVisits) {
  init();
  auto door = openStore();
  records::AttendanceStore& visits = door.attendance();
  const auto in = records::SignIn(visits, "AMY", {{1997, 3, 3}, 8 * 60}, "FATHER", false);
  ASSERT_TRUE(in) << in.message();
  ASSERT_TRUE(records::CorrectVisit(visits, in->id, {{{1997, 3, 3}, 7 * 60 + 30}, {}, {}, {}},
                                    "Came early"));
  ASSERT_EQ(query("SELECT count(*) FROM attendance WHERE time_in = 'WHY'"), "1");
  using Scope = records::AttendanceStore::Scope;
  for (const Scope& scope : {Scope{"AMY", std::nullopt}, Scope{std::nullopt, in->id}}) {
    bool alone = false;
    int openSince = -1;
    const auto decided = visits.changeVisitsOf(
        scope,
        [&](const records::AttendanceFold& now) -> platform::Outcome<std::vector<records::Visit>> {
          alone = now.keptFrom().has_value();  // a reading of the whole table keeps every visit
          if (const records::Visit* open = now.openVisitOf("AMY")) openSince = open->in.minute;
          return std::vector<records::Visit>{};
        });
    ASSERT_TRUE(decided) << decided.message();
    EXPECT_TRUE(alone) << (scope.childName ? "by name" : "by visit");
    EXPECT_EQ(openSince, 7 * 60 + 30);
  }
  ASSERT_TRUE(records::SignOut(visits, in->id, {{1997, 3, 3}, 16 * 60}, "FATHER", false));
  const auto reading = visits.read();
  ASSERT_TRUE(reading) << reading.message();
  ASSERT_EQ(reading->visits.size(), 1u);
  EXPECT_EQ(reading->visits[0].reason, "Came early");
  EXPECT_FALSE(reading->visits[0].here());
}

// A save whose transaction was under way at a reading, and committed after a later one
// that the reading saw, is among the changes of the next reading.
TEST_F(DatabaseTest, AChangeCommittedAfterAReadingItBeganBeforeIsReadNext) {
  init();
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY")));
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("BEN")));
  const auto first = db.changes(Shelf::Roster, "");
  ASSERT_TRUE(first) << first.message();
  auto slow = connect();
  ASSERT_TRUE(slow.runScript("BEGIN; UPDATE child SET version = version + 1 WHERE child_name = "
                             "'AMY'")
                  .ok());
  auto other = openStore();
  ASSERT_TRUE(other.saveChild(first->stored[1], PaidChild("BEN", 5, "Mar 15, 1996"), Change::Edit));

  const auto read = db.changes(Shelf::Roster, first->mark);
  ASSERT_TRUE(read) << read.message();
  ASSERT_EQ(read->stored.size(), 1u);
  EXPECT_EQ(read->stored[0].key, first->stored[1].key);
  ASSERT_TRUE(slow.runScript("COMMIT").ok());
  const auto next = db.changes(Shelf::Roster, read->mark);
  ASSERT_TRUE(next) << next.message();
  ASSERT_EQ(next->stored.size(), 1u);
  EXPECT_EQ(next->stored[0].key, first->stored[0].key);
  EXPECT_EQ(next->stored[0].version, first->stored[0].version + 1);
}

// Children removed by emptying the table at once are named by none of their keys: the next
// reading is a whole one.
TEST_F(DatabaseTest, ARosterEmptiedAtOnceIsReadWholeNext) {
  init();
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY")));
  const auto first = db.changes(Shelf::Roster, "");
  ASSERT_TRUE(first) << first.message();
  query("TRUNCATE child CASCADE");
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("BEN")));
  const auto next = db.changes(Shelf::Roster, first->mark);
  ASSERT_TRUE(next) << next.message();
  EXPECT_TRUE(next->whole);
  ASSERT_EQ(next->stored.size(), 1u);
  EXPECT_EQ(next->stored[0].record, xfer_test::Child("BEN"));
}

// A whole reading handed over child by child is of one moment: a save committed while the
// children are being taken is not among them, and is the next reading's change.
TEST_F(DatabaseTest, AWholeReadingTakenChildByChildIsOfOneMoment) {
  init();
  auto db = openStore();
  for (const char* name : {"AMY", "BEN", "CAL"})
    ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child(name)));
  auto other = openStore();
  std::vector<store::StoredChild> taken;
  const auto read = db.changes(Shelf::Roster, "", [&](bool whole, store::StoredChild&& child) {
    EXPECT_TRUE(whole);
    if (taken.empty()) {
      const auto all = other.children(Shelf::Roster);
      ASSERT_TRUE(all && all->size() == 3);
      ASSERT_TRUE(other.saveChild((*all)[2], xfer_test::Child("CARL"), Change::Edit));
    }
    taken.push_back(std::move(child));
  });
  ASSERT_TRUE(read) << read.message();
  EXPECT_TRUE(read->whole);
  EXPECT_TRUE(read->stored.empty());
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].record, xfer_test::Child("AMY"));
  EXPECT_EQ(taken[2].record, xfer_test::Child("CAL"));
  const auto next = db.changes(Shelf::Roster, read->mark);
  ASSERT_TRUE(next) << next.message();
  ASSERT_EQ(next->stored.size(), 1u);
  EXPECT_EQ(next->stored[0].key, taken[2].key);
  EXPECT_EQ(next->stored[0].version, taken[2].version + 1);
}

// A sign-in that cannot take the visits in time (the connection's lock_timeout) leaves
// the connection usable: once the table is free, the next sign-in and read go through.
TEST_F(DatabaseTest, ASignInThatCannotTakeTheVisitsLeavesTheConnectionUsable) {
  init();
  // PostgreSQL takes the 100 as milliseconds. The setting travels in the connection string, so it
  // holds for this store's session and not for the others.
  auto door = store::PgStore::Open(database_->conninfo() + " options='-c lock_timeout=100'");
  ASSERT_TRUE(door) << door.message();
  auto elsewhere = connect();
  // BEGIN without COMMIT keeps the lock until the ROLLBACK below. EXCLUSIVE mode shuts out writers
  // but still lets plain SELECTs read the table.
  ASSERT_TRUE(elsewhere.runScript("BEGIN; LOCK TABLE attendance IN EXCLUSIVE MODE").ok());
  const records::Moment morning{{1997, 3, 3}, 8 * 60};
  EXPECT_FALSE(records::SignIn(door->attendance(), "AMY SMITH", morning, "MOTHER", false));
  ASSERT_TRUE(elsewhere.runScript("ROLLBACK").ok());

  // PostgreSQL refuses further statements in a failed transaction until it is rolled back, so
  // success here shows that the failed sign-in did not leave one open.
  const auto signedIn = records::SignIn(door->attendance(), "AMY SMITH", morning, "MOTHER", false);
  EXPECT_TRUE(signedIn) << signedIn.message();
  const auto children = door->children(Shelf::Roster);
  EXPECT_TRUE(children) << children.message();
  EXPECT_EQ(query("SELECT count(*) FROM attendance"), "1");
}

TEST_F(DatabaseTest, AChangeWhoseConnectionBreaksIsNotStoredAndTheNextCallConnectsAgain) {
  init();
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY SMITH")));
  const auto opened = db.children(Shelf::Roster)->front();
  // Ends the store's session from another connection, so the store has no part in it and meets the
  // break in its next call.
  query("SELECT pg_terminate_backend(" + std::to_string(db.connection().serverProcess()) + ")");

  // The save is reported as lost and not quietly repeated on a new connection; the read after it
  // finds the child still without the payment.
  const auto lost = db.saveChild(opened, PaidChild("AMY SMITH", 10, "Mar 15, 1996"), Change::Edit);
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.message(), store::LostDuringChangeMessage());
  const auto again = db.children(Shelf::Roster);
  ASSERT_TRUE(again) << again.message();
  EXPECT_EQ(again->front().record, xfer_test::Child("AMY SMITH"));
  // The version read over the new connection is good to save over, so the user can simply repeat
  // the change.
  EXPECT_TRUE(
      db.saveChild(again->front(), PaidChild("AMY SMITH", 10, "Mar 15, 1996"), Change::Edit));
}

// A connection that breaks on COMMIT leaves the outcome unknown to the program: the user is
// told to look before doing it again, never that nothing was stored.
TEST_F(DatabaseTest, AConnectionLostAtTheCommitSaysTheChangeMayHaveBeenStored) {
  init();
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY SMITH")));
  // A deferred constraint trigger runs at COMMIT, not at the UPDATE. The save's statements
  // therefore succeed, and the session ends itself while the commit is under way, unlike in the
  // test above, where it is gone before the save starts.
  query(
      "CREATE FUNCTION end_session() RETURNS trigger LANGUAGE plpgsql AS "
      "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$; "
      "CREATE CONSTRAINT TRIGGER at_commit AFTER UPDATE ON child DEFERRABLE INITIALLY DEFERRED "
      "FOR EACH ROW EXECUTE FUNCTION end_session()");
  const auto opened = db.children(Shelf::Roster)->front();

  const auto lost =
      db.saveChild(opened, PaidChild("AMY SMITH", 10, "Mar 15, 1996"), Change::Invoice);
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.message(), store::LostDuringCommitMessage());
  // The trigger is still in place, but it fires on updates of child and a read makes none.
  EXPECT_TRUE(db.children(Shelf::Roster)) << "the next call connects again";
}

// A plain TEST without the fixture: it needs no server, so it also runs where the others are
// skipped. A host that begins with a slash is a socket directory to libpq.
TEST(DatabaseConnectionTest, AServerThatCannotBeReachedIsOneLine) {
  const auto opened = store::PgStore::Open("host=/nonexistent/brelo-socket dbname=brelo");
  ASSERT_FALSE(opened);
  EXPECT_TRUE(opened.message().starts_with("cannot connect to the database: ")) << opened.message();
  // libpq's own error texts end in a line break and may span several lines, so the message cannot
  // be passed on as it comes.
  EXPECT_EQ(opened.message().find('\n'), std::string::npos);
}

}  // namespace
