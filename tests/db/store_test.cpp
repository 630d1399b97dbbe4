// The store seam's behaviour, one table of tests run against both stores: the folder's
// data files and a PostgreSQL database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <latch>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "ledger/balance.h"
#include "records/attendance_index.h"
#include "records/real48.h"
#include "store/folder_store.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "store/store_messages.h"
#include "tests/db/both_stores.h"
#include "tests/db/test_database.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"
#include "tests/xfer/xfer_fixture.h"

namespace {

using records::ChildRecord;
using store::Change;
using store::Shelf;

using Kind = db_test::StoreKind;

// A child whose bytes hold what typed columns cannot: bytes past a text's length byte, a
// damaged rate and a 6-byte real whose exponent byte is 0 with bits set behind it.
ChildRecord OddChild(std::string_view name) {
  ChildRecord child = xfer_test::Child(name);
  child.bytes()[records::child::room.offset + 8] = 0xFE;
  for (int i = 0; i < 10; ++i) child.bytes()[records::child::rateAmount + i] = 0xFF;
  child.bytes()[records::child::balanceOwed] = 0;
  child.bytes()[records::child::balanceOwed + 3] = 0x5A;
  return child;
}

ChildRecord PaidChild(std::string_view name, long double amount) {
  ChildRecord child = xfer_test::Child(name);
  xfer_test::AddPayment(child, {"Mar 15, 1996", "03011996", "03151996", amount, 8});
  child.setBalanceOwed(-amount);
  child.setPaidYearToDate(amount);
  return child;
}

records::AttendanceBytes SignedIn(std::string_view name, std::uint32_t id) {
  records::Visit visit;
  visit.childName = std::string(name);
  visit.in = {{1997, 3, 3}, 8 * 60 + 5};
  visit.broughtBy = "MOTHER";
  return records::AttendanceRecordOf(visit, id);
}

ledger::Entry OpeningOf(std::string child) {
  ledger::Entry entry;
  entry.number = 1;
  entry.date = {1997, 3, 1};
  entry.kind = ledger::EntryKind::Opening;
  entry.child = std::move(child);
  entry.amount = ledger::Money::Cents(7313);
  entry.madeAt = {1997, 3, 1, 9, 0, 0};
  return entry;
}

class StoreTest : public db_test::BothStoresTest {
 protected:
  static std::vector<ChildRecord> Records(const std::vector<store::StoredChild>& children) {
    std::vector<ChildRecord> records;
    for (const auto& child : children) records.push_back(child.record);
    return records;
  }
};

TEST_P(StoreTest, ChildrenComeBackInTheOrderAddedOnTheirShelfByteForByte) {
  auto store = open();
  const ChildRecord amy = PaidChild("AMY SMITH", 12.5), odd = OddChild("ZED"),
                    left = xfer_test::Child("LEFT EARLY");
  ASSERT_TRUE(store->addChild(Shelf::Roster, odd));
  ASSERT_TRUE(store->addChild(Shelf::Archive, left));
  ASSERT_TRUE(store->addChild(Shelf::Roster, amy));

  const auto roster = open()->children(Shelf::Roster);
  ASSERT_TRUE(roster) << roster.message();
  EXPECT_EQ(Records(*roster), (std::vector{odd, amy}));
  EXPECT_EQ(Records(*open()->children(Shelf::Archive)), std::vector{left});
}

TEST_P(StoreTest, SavingOverTheVersionReadStoresTheChangeAndGivesANewVersion) {
  auto store = open();
  auto added = store->addChild(Shelf::Roster, xfer_test::Child("AMY SMITH"));
  ASSERT_TRUE(added) << added.message();
  const ChildRecord paid = PaidChild("AMY SMITH", 40);

  const auto saved = store->saveChild(*added, paid, Change::Invoice);
  ASSERT_TRUE(saved) << saved.message();
  EXPECT_NE(saved->version, added->version);
  const auto again = open()->children(Shelf::Roster);
  ASSERT_EQ(again->size(), 1u);
  EXPECT_EQ(again->front().record, paid);
  EXPECT_EQ(again->front().version, saved->version);
  // The saved version is the one to save over next.
  EXPECT_TRUE(store->saveChild(*saved, PaidChild("AMY SMITH", 50), Change::Edit));
}

// A reader that keeps what it read asks for what changed since its reading: on a database
// the children stored since and those removed; on the folder, whose file is replaced whole,
// every child again once the file changed, and nothing while it did not. A child whose save
// was lost is fetched by its key.
TEST_P(StoreTest, ChangesSinceAReadingAreWhatWasStoredOrRemovedSince) {
  auto store = open();
  for (const char* name : {"AMY", "BEN", "CAL"})
    ASSERT_TRUE(store->addChild(Shelf::Roster, xfer_test::Child(name)));
  const auto first = store->changes(Shelf::Roster, "");
  ASSERT_TRUE(first) << first.message();
  EXPECT_TRUE(first->whole);
  const auto read = first->stored;
  EXPECT_EQ(Records(read), (std::vector{xfer_test::Child("AMY"), xfer_test::Child("BEN"),
                                        xfer_test::Child("CAL")}));
  const auto none = store->changes(Shelf::Roster, first->mark);
  ASSERT_TRUE(none) << none.message();
  EXPECT_FALSE(none->whole);
  EXPECT_TRUE(none->stored.empty());
  EXPECT_TRUE(none->removed.empty());

  const auto saved = open()->saveChild(read[1], PaidChild("BEN", 5), Change::Edit);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(open()->removeChild(read[0]));
  const auto after = store->changes(Shelf::Roster, none->mark);
  ASSERT_TRUE(after) << after.message();
  if (GetParam() == Kind::Folder) {
    EXPECT_TRUE(after->whole);
    EXPECT_EQ(Records(after->stored), (std::vector{PaidChild("BEN", 5), xfer_test::Child("CAL")}));
  } else {
    EXPECT_FALSE(after->whole);
    ASSERT_EQ(after->stored.size(), 1u);
    EXPECT_EQ(after->stored[0].key, read[1].key);
    EXPECT_EQ(after->stored[0].version, saved->version);
    EXPECT_EQ(after->stored[0].record, PaidChild("BEN", 5));
    EXPECT_EQ(after->removed, std::vector{read[0].key});
  }

  const auto now = *store->children(Shelf::Roster);
  const std::int64_t keys[] = {now[1].key, now[0].key};
  const auto fetched = store->children(Shelf::Roster, keys);
  ASSERT_TRUE(fetched) << fetched.message();
  EXPECT_EQ(Records(*fetched), (std::vector{PaidChild("BEN", 5), xfer_test::Child("CAL")}));
  EXPECT_EQ(fetched->front().version, saved->version);
  EXPECT_TRUE(store->children(Shelf::Archive, keys)->empty());
}

// Two workstations opened the same child; the one that saves second overwrites nothing.
TEST_P(StoreTest, ASaveOverAChildChangedElsewhereIsRefusedWithItsOwnWords) {
  for (const Change change : {Change::Edit, Change::Invoice}) {
    SCOPED_TRACE(change == Change::Edit ? "edit" : "invoice");
    auto office = open(), door = open();
    ASSERT_TRUE(office->addChild(Shelf::Roster, xfer_test::Child("AMY SMITH")));
    const auto openedAtOffice = office->children(Shelf::Roster)->back();
    const auto openedAtDoor = door->children(Shelf::Roster)->back();
    const ChildRecord officeChange = PaidChild("AMY SMITH", 12.5);
    ASSERT_TRUE(office->saveChild(openedAtOffice, officeChange, change));

    const auto refused = door->saveChild(openedAtDoor, PaidChild("AMY SMITH", 99), change);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(), store::ChangedElsewhereMessage(change));
    EXPECT_EQ(open()->children(Shelf::Roster)->back().record, officeChange);
  }
}

// A rename takes the child's history entries and visits along in the same step, unless
// another child (of either shelf) keeps the old name; a rename over a child changed since is
// refused.
TEST_P(StoreTest, ARenameTakesTheChildsHistoryUnlessAnotherChildKeepsTheName) {
  struct Case {
    const char* name;
    std::optional<Shelf> keeperOfOldName;
  };
  for (const Case& c : {Case{"moves", std::nullopt}, Case{"kept in roster", Shelf::Roster},
                        Case{"kept in archive", Shelf::Archive}}) {
    SCOPED_TRACE(c.name);
    auto store = open();
    ASSERT_TRUE(store->replaceContents({}));
    const ChildRecord amy = PaidChild("AMY", 12.5), ben = PaidChild("BEN", 3);
    const std::vector history{records::HistoryRecord::Of(amy, 1),
                              records::HistoryRecord::Of(ben, 1)};
    ASSERT_TRUE(store->appendHistory(history));
    const records::Moment morning{{1997, 3, 3}, 8 * 60};
    ASSERT_TRUE(records::SignIn(store->attendance(), "AMY", morning, "MOTHER", false));
    ASSERT_TRUE(records::SignIn(store->attendance(), "BEN", morning, "FATHER", false));
    if (c.keeperOfOldName) {
      ASSERT_TRUE(store->addChild(*c.keeperOfOldName, amy));
    }
    const auto opened = store->addChild(Shelf::Roster, amy);
    ASSERT_TRUE(opened);
    ChildRecord amelia = amy;
    amelia.setPadded(records::child::childName, "AMELIA");

    const auto renamed = open()->renameChild(*opened, amelia);
    ASSERT_TRUE(renamed) << renamed.message();
    const auto after = open()->history();
    ASSERT_TRUE(after);
    const std::vector moved{history[0].withNameOf(amelia), history[1]};
    EXPECT_EQ(*after, c.keeperOfOldName ? history : moved);
    const auto visits = open()->attendance().read();
    ASSERT_TRUE(visits) << visits.message();
    ASSERT_EQ(visits->visits.size(), 2u);
    EXPECT_EQ(visits->visits[0].childName, c.keeperOfOldName ? "AMY" : "AMELIA");
    EXPECT_EQ(visits->visits[1].childName, "BEN");
    EXPECT_EQ(open()->children(Shelf::Roster)->back().record, amelia);
    EXPECT_FALSE(store->renameChild(*opened, amy));
    EXPECT_EQ(*open()->history(), *after);
  }
}

// A rename takes the child's family and entries along: its part of the family's balance and
// its own account's entries are under the new name, for a store that kept the ledger read
// before the rename as for one opened after; nothing is left under the old name.
TEST_P(StoreTest, ARenameTakesTheChildsFamilyAndEntries) {
  auto store = open();
  ASSERT_TRUE(store->replaceContents({}));
  const ChildRecord amy = PaidChild("AMY", 12.5);
  const auto opened = store->addChild(Shelf::Roster, amy);
  ASSERT_TRUE(opened) << opened.message();
  ASSERT_TRUE(store->addChild(Shelf::Roster, PaidChild("BEN", 3)));
  ASSERT_TRUE(store->addChild(Shelf::Roster, PaidChild("CAL", 3)));
  const auto made = [&](records::LedgerChange change) {
    return store->ledger().change(
        [&](const ledger::Ledger&) { return platform::Outcome<records::LedgerChange>(change); });
  };
  ASSERT_TRUE(made({{}, std::vector<ledger::Family>{{"SMITH", {"BEN", "AMY"}}}}));
  ledger::Entry amys = OpeningOf("AMY"), bens = OpeningOf("BEN"), cals = OpeningOf("CAL");
  amys.number = ledger::Entry::kNew;
  bens.number = ledger::Entry::kNew;
  bens.amount = ledger::Money::Cents(500);
  cals.number = ledger::Entry::kNew;
  ASSERT_TRUE(made({{amys, bens, cals, amys}, std::nullopt}));
  auto kept = open();
  ASSERT_TRUE(kept->ledger().read());
  ChildRecord amelia = amy;
  amelia.setPadded(records::child::childName, "AMELIA");

  const auto renamed = open()->renameChild(*opened, amelia);
  ASSERT_TRUE(renamed) << renamed.message();
  const auto fresh = open();
  for (store::DataStore* reader : {kept.get(), fresh.get()}) {
    const auto after = reader->ledger().read();
    ASSERT_TRUE(after) << after.message();
    ASSERT_EQ(after->families.size(), 1u);
    EXPECT_EQ(after->families[0].children, (std::vector<std::string>{"BEN", "AMELIA"}));
    std::vector<std::string> children;
    for (const ledger::Entry& entry : after->entries) children.push_back(entry.child);
    EXPECT_EQ(children, (std::vector<std::string>{"AMELIA", "BEN", "CAL", "AMELIA"}));
    const auto parts = ledger::ChildParts(after->families[0], after->entries);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].child, "AMELIA");
    EXPECT_EQ(parts[1].part, ledger::Money::Cents(2 * 7313));
    const auto family = ledger::AccountNamed(*after, "SMITH");
    ASSERT_TRUE(family);
    EXPECT_EQ(ledger::BalanceOf(family->entries), ledger::Money::Cents(2 * 7313 + 500));
    EXPECT_FALSE(ledger::AccountNamed(*after, "AMY"));
  }
  // A child alone is its own account, under its new name.
  const auto cal = open()->children(Shelf::Roster)->back();
  ChildRecord carl = cal.record;
  carl.setPadded(records::child::childName, "CARL");
  ASSERT_TRUE(open()->renameChild(cal, carl));
  const auto after = kept->ledger().read();
  ASSERT_TRUE(after) << after.message();
  const auto own = ledger::AccountNamed(*after, "CARL");
  ASSERT_TRUE(own);
  EXPECT_EQ(ledger::BalanceOf(own->entries), ledger::Money::Cents(7313));
  EXPECT_FALSE(ledger::AccountNamed(*after, "CAL"));

  // A name in another family is refused: a child is in one family.
  ASSERT_TRUE(
      made({{}, std::vector<ledger::Family>{{"SMITH", {"BEN", "AMELIA"}}, {"JONES", {"CARL"}}}}));
  const auto ben = open()->children(Shelf::Roster)->at(1);
  ChildRecord asCarl = ben.record;
  asCarl.setPadded(records::child::childName, "CARL");
  const auto refused = open()->renameChild(ben, asCarl);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.message().find("CARL belongs to the family \"JONES\" already"),
            std::string::npos)
      << refused.message();
  EXPECT_EQ(open()->children(Shelf::Roster)->at(1).record, ben.record);
  EXPECT_EQ(open()->ledger().read()->families[0].children,
            (std::vector<std::string>{"BEN", "AMELIA"}));
}

// A rename whose visits cannot be renamed (the database refuses their rows, the folder's
// attendance file is no file) stores nothing: the child and the history stay as they were.
TEST_P(StoreTest, ARenameWhoseVisitsCannotFollowStoresNothing) {
  auto store = open();
  const ChildRecord amy = PaidChild("AMY", 12.5);
  const std::vector history{records::HistoryRecord::Of(amy, 1)};
  ASSERT_TRUE(store->appendHistory(history));
  ASSERT_TRUE(records::SignIn(store->attendance(), "AMY", {{1997, 3, 3}, 8 * 60}, "", false));
  const auto opened = store->addChild(Shelf::Roster, amy);
  ASSERT_TRUE(opened) << opened.message();
  if (GetParam() == Kind::Folder) {
    const std::filesystem::path file = folder_.path() / records::kAttendanceFileName;
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
  } else {
    auto connection = store::PgConnection::Open(database_->conninfo());
    ASSERT_TRUE(connection) << connection.message();
    ASSERT_TRUE(connection
                    ->runScript("ALTER TABLE attendance ADD CONSTRAINT none_more "
                                "CHECK (record_order <= 1) NOT VALID")
                    .ok());
  }
  ChildRecord amelia = amy;
  amelia.setPadded(records::child::childName, "AMELIA");

  EXPECT_FALSE(open()->renameChild(*opened, amelia));
  EXPECT_EQ(open()->children(Shelf::Roster)->back().record, amy);
  EXPECT_EQ(*open()->history(), history);
}

TEST_P(StoreTest, RemovingTakesOnlyTheChildAsReadAndNotOneChangedSince) {
  auto store = open();
  ASSERT_TRUE(store->addChild(Shelf::Roster, xfer_test::Child("AMY")));
  ASSERT_TRUE(store->addChild(Shelf::Roster, xfer_test::Child("BEN")));
  const auto read = *store->children(Shelf::Roster);
  ASSERT_TRUE(open()->saveChild(read[1], PaidChild("BEN", 5), Change::Edit));

  EXPECT_FALSE(store->removeChild(read[1]));
  ASSERT_TRUE(store->removeChild(read[0]));
  EXPECT_EQ(Records(*open()->children(Shelf::Roster)), std::vector{PaidChild("BEN", 5)});
}

TEST_P(StoreTest, HistoryEntriesAreKeptInTheOrderAppended) {
  auto store = open();
  const ChildRecord amy = PaidChild("AMY", 12.5), ben = PaidChild("BEN", 0.1L);
  const std::vector first{records::HistoryRecord::Of(amy, 1)};
  const std::vector second{records::HistoryRecord::Of(ben, 1), records::HistoryRecord::Of(amy, 1)};
  ASSERT_TRUE(store->appendHistory(first));
  ASSERT_TRUE(store->appendHistory(second));
  EXPECT_EQ(*open()->history(), (std::vector{first[0], second[0], second[1]}));
}

// brelo4 keeps the provider file's last record and the notes file's first: a save replaces
// that record and keeps the others as they are.
TEST_P(StoreTest, ProviderAndNotesAreBlankUntilSavedAndASaveReplacesTheRecordBrelo4Reads) {
  auto store = open();
  EXPECT_EQ(*store->provider(), records::ProviderRecord{});
  EXPECT_EQ(*store->notes(), records::NotesRecord{});

  records::ProviderRecord older, mine;
  older.setCut(records::provider::dayCareName, "OLD NAME");
  mine.setCut(records::provider::dayCareName, "LITTLE ACORNS");
  records::NotesRecord first, second, notes;
  first.setCut(records::notes::line(1), "First");
  second.setCut(records::notes::line(1), "Second");
  notes.setCut(records::notes::line(2), "Thank you");
  store::StoreContents twoOfEach;
  twoOfEach.providers = {older, older};
  twoOfEach.notes = {first, second};
  ASSERT_TRUE(store->replaceContents(twoOfEach));
  EXPECT_EQ(*store->notes(), first);
  ASSERT_TRUE(store->saveProvider(mine));
  ASSERT_TRUE(store->saveNotes(notes));

  EXPECT_EQ(*open()->provider(), mine);
  EXPECT_EQ(open()->contents()->providers, (std::vector{older, mine}));
  EXPECT_EQ(*open()->notes(), notes);
  EXPECT_EQ(open()->contents()->notes, (std::vector{notes, second}));
}

TEST_P(StoreTest, ContentsPutInPlaceComeBackByteForByte) {
  records::ProviderRecord provider;
  provider.setCut(records::provider::providerSsn, "123456789");
  const store::StoreContents contents{{OddChild("ZED"), PaidChild("AMY", 1234.56L)},
                                      {PaidChild("LEFT", 3)},
                                      {records::HistoryRecord::Of(PaidChild("LEFT", 7), 1)},
                                      {provider},
                                      {records::NotesRecord{}},
                                      {SignedIn("AMY", 0), SignedIn("LEFT", 1)},
                                      {records::FamilyRecordOf({"SMITH", {"AMY"}})},
                                      {records::EntryRecordOf(OpeningOf("AMY"))}};
  auto store = open();
  ASSERT_TRUE(store->addChild(Shelf::Roster, xfer_test::Child("REPLACED")));
  ASSERT_TRUE(store->replaceContents(contents));
  const auto read = open()->contents();
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(*read, contents);
}

// Two doors on one set of data: the second sign-in of a child is refused, and a sign-out
// from either closes the visit the other opened.
TEST_P(StoreTest, SignInsFromTwoDoorsAreTakenOneAfterTheOther) {
  auto front = open(), back = open();
  const records::Moment morning{{1997, 3, 3}, 8 * 60 + 5}, evening{{1997, 3, 3}, 17 * 60};
  const auto in = records::SignIn(front->attendance(), "AMY SMITH", morning, "MOTHER", false);
  ASSERT_TRUE(in) << in.message();
  const auto twice = records::SignIn(back->attendance(), "AMY SMITH", morning, "FATHER", false);
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.message(), "AMY SMITH was signed in at 08:05 already.");
  ASSERT_TRUE(records::SignIn(back->attendance(), "BEN", morning, "FATHER", false));
  ASSERT_TRUE(records::SignOut(back->attendance(), in->id, evening, "UNCLE BOB", true));

  const auto reading = open()->attendance().read();
  ASSERT_TRUE(reading) << reading.message();
  ASSERT_EQ(reading->visits.size(), 2u);
  EXPECT_EQ(reading->visits[0].childName, "AMY SMITH");
  EXPECT_EQ(reading->visits[0].out, evening);
  EXPECT_TRUE(reading->visits[0].notOnList);
  EXPECT_TRUE(reading->visits[1].here());
  EXPECT_EQ(open()->contents()->attendance.size(), 3u);
}

// Four doors at once: all sign one child in at the same moment, then each signs its own
// children in and out. The shared child is taken once and refused at the others; every visit
// told as done is on file once, its records numbered by their place.
TEST_P(StoreTest, DoorsAtOnceRecordEachVisitOnceAndTheSharedChildOnce) {
  constexpr int kDoors = 4, kTurns = 8;
  const records::Moment in{{1997, 3, 3}, 8 * 60}, out{{1997, 3, 3}, 9 * 60};
  std::vector<std::unique_ptr<store::DataStore>> doors;
  for (int d = 0; d < kDoors; ++d) doors.push_back(open());
  std::vector<std::string> shared(kDoors), failed(kDoors);
  std::latch start(kDoors);
  std::vector<std::thread> threads;
  for (int d = 0; d < kDoors; ++d)
    threads.emplace_back([&, d] {
      records::AttendanceStore& door = doors[static_cast<std::size_t>(d)]->attendance();
      start.arrive_and_wait();
      const auto zed = records::SignIn(door, "ZED", in, "MOTHER", false);
      shared[static_cast<std::size_t>(d)] = zed ? "in" : zed.message();
      for (int turn = 0; turn < kTurns; ++turn) {
        const std::string name = "CHILD " + std::to_string(d) + std::to_string(turn);
        auto visit = records::SignIn(door, name, in, "MOTHER", false);
        auto closed = visit ? records::SignOut(door, visit->id, out, "FATHER", false) : visit;
        if (!closed) {
          failed[static_cast<std::size_t>(d)] = name + ": " + closed.message();
          return;
        }
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failed, std::vector<std::string>(kDoors));
  EXPECT_EQ(std::count(shared.begin(), shared.end(), "in"), 1);
  EXPECT_EQ(std::count(shared.begin(), shared.end(), "ZED was signed in at 08:00 already."),
            kDoors - 1);

  const auto reading = open()->attendance().read();
  ASSERT_TRUE(reading) << reading.message();
  EXPECT_TRUE(reading->unreadable.empty());
  ASSERT_EQ(reading->visits.size(), std::size_t{kDoors * kTurns + 1});
  std::set<std::string> names;
  for (const records::Visit& visit : reading->visits) {
    names.insert(visit.childName);
    EXPECT_EQ(visit.out, visit.childName == "ZED" ? std::nullopt : std::optional(out))
        << visit.childName;
  }
  EXPECT_EQ(names.size(), reading->visits.size());
}

// A visit typed anew as still here is refused while the child is in on another visit: the
// other door signed the child in again after this one showed the visit closed.
TEST_P(StoreTest, AVisitIsNotReopenedWhileTheChildIsInOnAnother) {
  auto front = open(), back = open();
  const records::Moment morning{{1997, 3, 3}, 8 * 60 + 5}, noon{{1997, 3, 3}, 12 * 60};
  const auto first = records::SignIn(front->attendance(), "AMY SMITH", morning, "MOTHER", false);
  ASSERT_TRUE(first) << first.message();
  ASSERT_TRUE(records::SignOut(front->attendance(), first->id, noon, "MOTHER", false));
  const records::Moment afternoon{{1997, 3, 3}, 13 * 60 + 10};
  ASSERT_TRUE(records::SignIn(back->attendance(), "AMY SMITH", afternoon, "FATHER", false));

  const auto reopened = records::CorrectTimes(front->attendance(), first->id, morning, {});
  ASSERT_FALSE(reopened);
  EXPECT_EQ(reopened.message(), "AMY SMITH was signed in at 13:10 already.");
  const auto reading = open()->attendance().read();
  ASSERT_TRUE(reading) << reading.message();
  ASSERT_EQ(reading->visits.size(), 2u);
  EXPECT_EQ(reading->visits[0].out, noon);
  EXPECT_TRUE(reading->visits[1].here());
  // The open visit itself may still be corrected as here.
  ASSERT_TRUE(records::CorrectTimes(front->attendance(), reading->visits[1].id, afternoon, {}));
}

// A child's visits follow a rename: the old ones, the one still open (so that the door shows
// it under the new name and can close it), and none of another child's.
TEST_P(StoreTest, RenamedVisitsFollowTheNewName) {
  auto door = open();
  const records::Moment monday{{1997, 3, 3}, 8 * 60}, evening{{1997, 3, 3}, 17 * 60};
  const records::Moment today{{1997, 3, 10}, 8 * 60};
  const auto old = records::SignIn(door->attendance(), "AMY", monday, "MOTHER", false);
  ASSERT_TRUE(old) << old.message();
  ASSERT_TRUE(records::SignOut(door->attendance(), old->id, evening, "MOTHER", false));
  ASSERT_TRUE(records::SignIn(door->attendance(), "BEN", monday, "FATHER", false));
  ASSERT_TRUE(records::SignIn(door->attendance(), "AMY", today, "MOTHER", false));

  auto office = open();
  ASSERT_TRUE(office->attendance().recent(today.date));  // holds today's visits only
  const auto renamed = records::RenameVisits(office->attendance(), "AMY", "AMELIA");
  ASSERT_TRUE(renamed) << renamed.message();
  EXPECT_EQ(*renamed, 2u);
  const auto reading = open()->attendance().read();
  ASSERT_TRUE(reading) << reading.message();
  ASSERT_EQ(reading->visits.size(), 3u);
  EXPECT_EQ(reading->visits[0].childName, "AMELIA");
  EXPECT_EQ(reading->visits[0].out, evening);
  EXPECT_EQ(reading->visits[1].childName, "BEN");
  EXPECT_EQ(reading->visits[2].childName, "AMELIA");
  EXPECT_TRUE(reading->visits[2].here());
  EXPECT_EQ(records::RenameVisits(office->attendance(), "AMY", "AMELIA").value(), 0u);
  // The open visit is Amelia's now: another child of the old name is not in.
  EXPECT_FALSE(records::SignIn(door->attendance(), "AMELIA", today, "MOTHER", false));
  const auto another = records::SignIn(door->attendance(), "AMY", today, "FATHER", false);
  EXPECT_TRUE(another) << another.message();
}

// A change of several visits is kept whole or not at all: a failure after its first record
// (a full disk under the folder, a row the database refuses) leaves every visit as it was,
// and the store takes the same change once the failure is gone.
TEST_P(StoreTest, AChangeOfSeveralVisitsIsKeptWholeOrNotAtAll) {
  auto office = open();
  const records::Moment monday{{1997, 3, 3}, 8 * 60}, evening{{1997, 3, 3}, 17 * 60};
  const auto old = records::SignIn(office->attendance(), "AMY", monday, "MOTHER", false);
  ASSERT_TRUE(old) << old.message();
  ASSERT_TRUE(records::SignOut(office->attendance(), old->id, evening, "MOTHER", false));
  ASSERT_TRUE(records::SignIn(office->attendance(), "AMY", {{1997, 3, 10}, 8 * 60}, "", false));
  const auto before = office->contents();
  ASSERT_TRUE(before) << before.message();
  ASSERT_EQ(before->attendance.size(), 3u);
  {
    std::optional<testing_support::FileSizeLimit> full;
    std::optional<store::PgConnection> refusing;
    if (GetParam() == Kind::Folder) {
      full.emplace(4 * records::kAttendanceRecordSize + 40);
    } else {
      auto connection = store::PgConnection::Open(database_->conninfo());
      ASSERT_TRUE(connection) << connection.message();
      refusing.emplace(std::move(*connection));
      ASSERT_TRUE(refusing
                      ->runScript("ALTER TABLE attendance ADD CONSTRAINT first_only "
                                  "CHECK (record_order <= 4)")
                      .ok());
    }
    const auto renamed = records::RenameVisits(office->attendance(), "AMY", "AMELIA");
    EXPECT_FALSE(renamed);
    if (refusing) {
      ASSERT_TRUE(refusing->runScript("ALTER TABLE attendance DROP CONSTRAINT first_only").ok());
    }
  }
  const auto after = open()->contents();
  ASSERT_TRUE(after) << after.message();
  EXPECT_EQ(after->attendance, before->attendance);
  const auto renamed = records::RenameVisits(office->attendance(), "AMY", "AMELIA");
  ASSERT_TRUE(renamed) << renamed.message();
  EXPECT_EQ(*renamed, 2u);
}

// New visits of one change are numbered one after the other from the next record's place;
// a change of none writes nothing (under the folder, no file is made).
TEST_P(StoreTest, NewVisitsOfOneChangeTakeConsecutiveIds) {
  auto door = open();
  const auto none = door->attendance().changeVisits(
      [](const records::AttendanceFold&) { return std::vector<records::Visit>{}; });
  ASSERT_TRUE(none) << none.message();
  EXPECT_TRUE(none->empty());
  if (GetParam() == Kind::Folder) {
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / records::kAttendanceFileName));
  }
  ASSERT_TRUE(records::SignIn(door->attendance(), "AMY", {{1997, 3, 3}, 8 * 60}, "", false));

  const auto made = door->attendance().changeVisits([](const records::AttendanceFold&) {
    std::vector<records::Visit> visits;
    for (const char* name : {"BEN", "CAL", "DOT"}) {
      records::Visit v;
      v.childName = name;
      v.in = {{1997, 3, 3}, 9 * 60};
      visits.push_back(v);
    }
    return platform::Outcome<std::vector<records::Visit>>(visits);
  });
  ASSERT_TRUE(made) << made.message();
  ASSERT_EQ(made->size(), 3u);
  const auto reading = open()->attendance().read();
  ASSERT_TRUE(reading) << reading.message();
  ASSERT_EQ(reading->visits.size(), 4u);
  for (std::uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ((*made)[k].id, k + 1);
    EXPECT_EQ(reading->visits[k + 1].id, k + 1);
    EXPECT_EQ(reading->visits[k + 1].childName, (*made)[k].childName);
  }
}

// An index record among the visits (a file's records copied in) holds its stretch's first
// record where a visit's record holds the visit: it is no later state of that visit, so the
// child stays here until signed out.
TEST_P(StoreTest, AnIndexRecordIsNoStateOfTheVisitItPointsAt) {
  const records::AttendanceBytes index = records::IndexRecordOf({{1997, 3, 3}, 0, {}});
  auto door = open();
  store::StoreContents visits;
  visits.attendance = {SignedIn("AMY", 0), index};
  ASSERT_TRUE(door->replaceContents(visits));

  const records::Moment later{{1997, 3, 3}, 9 * 60}, evening{{1997, 3, 3}, 17 * 60};
  const auto twice = records::SignIn(door->attendance(), "AMY", later, "FATHER", false);
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.message(), "AMY was signed in at 08:05 already.");
  const auto out = records::SignOut(door->attendance(), 0, evening, "FATHER", false);
  ASSERT_TRUE(out) << out.message();
  const auto reading = open()->attendance().read();
  ASSERT_TRUE(reading) << reading.message();
  ASSERT_EQ(reading->visits.size(), 1u);
  EXPECT_EQ(reading->visits[0].out, evening);
  EXPECT_TRUE(reading->unreadable.empty());
}

INSTANTIATE_TEST_SUITE_P(BothStores, StoreTest, ::testing::Values(Kind::Folder, Kind::Database),
                         db_test::StoreKindName);

}  // namespace
