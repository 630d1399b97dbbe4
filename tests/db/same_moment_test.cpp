// Two things at the same moment on one database: two doors signing different children in,
// a reading of every table while a change commits between its table reads, and a rename
// while a payment history entry under the old name is being appended. Each waits for the
// other where it must, and nothing is lost, doubled or read half changed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "records/payment_history.h"
#include "store/pg_rows.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/test_database.h"
#include "tests/xfer/xfer_fixture.h"

namespace {

using records::ChildRecord;
using store::Shelf;
using namespace std::chrono_literals;

class SameMomentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto server = db_test::ServerConnectionString();
    if (!server) GTEST_SKIP() << db_test::kNoServer;
    database_ = std::make_unique<db_test::TestDatabase>(*server);
    auto connection = connect();
    ASSERT_TRUE(store::InitSchema(connection));
  }
  store::PgConnection connect() const {
    auto connection = store::PgConnection::Open(database_->conninfo());
    EXPECT_TRUE(connection) << connection.message();
    return std::move(*connection);
  }
  store::PgStore openStore() const {
    auto opened = store::PgStore::Open(database_->conninfo());
    EXPECT_TRUE(opened) << opened.message();
    return std::move(*opened);
  }
  std::string query(const std::string& sql) const { return database_->query(sql); }

  // Whether some session waits for a lock `holder` holds.
  bool waitsOn(const store::PgConnection& holder) const {
    return query("SELECT count(*) FROM pg_stat_activity WHERE " +
                 std::to_string(holder.serverProcess()) + " = ANY(pg_blocking_pids(pid))") != "0";
  }
  // Waits (at most 10 s) until the other side is done or waits for `holder`.
  void untilDoneOrWaiting(const std::atomic<bool>& done, const store::PgConnection& holder) const {
    for (int tries = 0; tries < 200 && !done && !waitsOn(holder); ++tries)
      std::this_thread::sleep_for(50ms);
  }

  static records::HistoryRecord EntryOf(const char* name) {
    ChildRecord child = xfer_test::Child(name);
    xfer_test::AddPayment(child, {"Mar 15, 1996", "03011996", "03151996", 40, 8});
    return records::HistoryRecord::Of(child, 1);
  }

  std::unique_ptr<db_test::TestDatabase> database_;
};

// The front door's sign-in is still deciding when the back door signs another child in:
// both are recorded, each its own visit.
TEST_F(SameMomentTest, TwoDifferentChildrenSignedInAtOnceAreBothRecorded) {
  auto front = openStore(), back = openStore();
  const records::Moment morning{{1997, 3, 3}, 8 * 60};
  std::atomic<bool> backDone{false};
  std::optional<platform::Outcome<records::Visit>> atBack;
  std::thread backDoor;
  const auto atFront = front.attendance().changeVisits(
      [&](const records::AttendanceFold&) -> platform::Outcome<std::vector<records::Visit>> {
        if (!backDoor.joinable()) {
          backDoor = std::thread([&] {
            atBack.emplace(records::SignIn(back.attendance(), "BEN", morning, "FATHER", false));
            backDone = true;
          });
          untilDoneOrWaiting(backDone, front.connection());
        }
        records::Visit amy;
        amy.childName = "AMY";
        amy.in = morning;
        amy.broughtBy = "MOTHER";
        return std::vector<records::Visit>{amy};
      });
  backDoor.join();
  ASSERT_TRUE(atFront) << atFront.message();
  ASSERT_TRUE(*atBack) << atBack->message();
  EXPECT_NE(atFront->front().id, (*atBack)->id);
  EXPECT_EQ(query("SELECT string_agg(child_name, ',' ORDER BY child_name) FROM visits"), "AMY,BEN");
  const auto read = front.attendance().read();
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(query("SELECT count(*) FROM attendance"), "2");
}

// A change commits a child, a history entry and a visit while a reading has read the
// children and the history but not yet the provider (and so the visits after it): the
// reading holds the moment before the change, not half of it.
TEST_F(SameMomentTest, AReadingIsOfOneMomentWhenACommitLandsBetweenItsTableReads) {
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY")));
  auto changing = connect();
  ASSERT_TRUE(changing.runScript("BEGIN; LOCK TABLE provider IN ACCESS EXCLUSIVE MODE").ok());
  std::atomic<bool> readDone{false};
  std::optional<platform::Outcome<store::StoreContents>> read;
  std::thread reading([&] {
    read.emplace(db.contents());
    readDone = true;
  });
  untilDoneOrWaiting(readDone, changing);
  EXPECT_FALSE(readDone) << "the reading waits at the provider";
  ASSERT_TRUE(store::InsertChild(changing, Shelf::Roster, xfer_test::Child("BEN")));
  ASSERT_TRUE(store::InsertHistory(changing, EntryOf("BEN")));
  records::Visit visit;
  visit.childName = "BEN";
  visit.in = {{1997, 3, 3}, 8 * 60};
  ASSERT_TRUE(store::InsertAttendance(changing, 1, records::AttendanceRecordOf(visit, 0)));
  ASSERT_TRUE(changing.runScript("COMMIT").ok());
  reading.join();
  ASSERT_TRUE(*read) << read->message();
  EXPECT_EQ((*read)->children, std::vector<ChildRecord>{xfer_test::Child("AMY")});
  EXPECT_TRUE((*read)->history.empty()) << "the history of after the change";
  EXPECT_TRUE((*read)->attendance.empty()) << "the visits of after the change";
  const auto now = db.contents();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->children.size(), 2u);
  EXPECT_EQ(now->history.size(), 1u);
  EXPECT_EQ(now->attendance.size(), 1u);
}

// A history entry under the old name is being appended as the child is renamed: the rename
// waits for it and takes it along, so no entry stays behind under the old name.
TEST_F(SameMomentTest, ARenameTakesAlongAHistoryEntryAppendedAtTheSameMoment) {
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY")));
  const store::StoredChild opened = db.children(Shelf::Roster)->front();
  auto appending = connect();
  ASSERT_TRUE(appending.runScript("BEGIN").ok());
  ASSERT_TRUE(store::InsertHistory(appending, EntryOf("AMY")));
  std::atomic<bool> renameDone{false};
  std::optional<platform::Outcome<store::StoredChild>> renamed;
  std::thread renaming([&] {
    renamed.emplace(db.renameChild(opened, xfer_test::Child("AMELIA")));
    renameDone = true;
  });
  untilDoneOrWaiting(renameDone, appending);
  ASSERT_TRUE(appending.runScript("COMMIT").ok());
  renaming.join();
  ASSERT_TRUE(*renamed) << renamed->message();
  EXPECT_EQ(query("SELECT string_agg(child_name, ',') FROM payment_history"), "AMELIA");
  EXPECT_EQ(query("SELECT child_name FROM child"), "AMELIA");
}

}  // namespace
