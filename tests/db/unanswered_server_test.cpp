// A database server that stops answering (its process stopped) or a wait on it that fails:
// the program's patience gives the statement up, what was not committed is not stored, a
// change caught at its commit may or may not be, and the next call connects again. And how
// a connection names itself and limits a dead network.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "store/store_messages.h"
#include "tests/db/test_database.h"
#include "tests/xfer/xfer_fixture.h"

namespace {

using records::ChildRecord;
using store::Change;
using store::Shelf;
using namespace std::chrono_literals;

// Gives a call up once it has waited `limit`, and counts what it was told.
struct GivingUp : store::Patience {
  std::chrono::milliseconds limit;
  int asked = 0, over = 0;
  explicit GivingUp(std::chrono::milliseconds after) : limit(after) {}
  bool keepWaiting(std::chrono::milliseconds waited) override {
    ++asked;
    return waited < limit;
  }
  void waitOver() override { ++over; }
};

// A server process stopped for the test, and let go on again whatever the test's end.
class Stopped {
 public:
  explicit Stopped(int process) : process_(process) { ::kill(process_, SIGSTOP); }
  ~Stopped() { ::kill(process_, SIGCONT); }
  Stopped(const Stopped&) = delete;
  Stopped& operator=(const Stopped&) = delete;

 private:
  int process_;
};

class UnansweredServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto server = db_test::ServerConnectionString();
    if (!server) GTEST_SKIP() << db_test::kNoServer;
    database_ = std::make_unique<db_test::TestDatabase>(*server);
    auto connection = store::PgConnection::Open(database_->conninfo());
    ASSERT_TRUE(connection) << connection.message();
    ASSERT_TRUE(store::InitSchema(*connection));
  }
  store::PgStore openStore() const {
    auto opened = store::PgStore::Open(database_->conninfo());
    EXPECT_TRUE(opened) << opened.message();
    return std::move(*opened);
  }
  std::string query(const std::string& sql) const { return database_->query(sql); }
  // The commit of a change of a child makes the server busy for `seconds` before it answers.
  void slowCommits(double seconds) const {
    query(
        "CREATE FUNCTION slow_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM "
        "pg_sleep(" +
        std::to_string(seconds) +
        "); RETURN NULL; END $$; CREATE CONSTRAINT TRIGGER at_commit AFTER UPDATE ON child "
        "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_commit()");
  }
  // Waits (at most 10 s) until the server stored the paid child: the commit went through.
  bool storedInTheEnd() const {
    for (int tries = 0; tries < 100; ++tries) {
      if (query("SELECT count(*) FROM payment") == "1") return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  static ChildRecord Paid() {
    ChildRecord child = xfer_test::Child("AMY SMITH");
    xfer_test::AddPayment(child, {"Mar 15, 1996", "03011996", "03151996", 10, 8});
    return child;
  }

  std::unique_ptr<db_test::TestDatabase> database_;
};

TEST_F(UnansweredServerTest, AStoppedServerIsGivenUpNothingIsStoredAndTheNextCallConnectsAgain) {
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY SMITH")));
  const auto opened = db.children(Shelf::Roster)->front();
  GivingUp patience(300ms);
  db.setPatience(&patience);
  {
    const Stopped stopped(db.connection().serverProcess());
    const auto saved = db.saveChild(opened, Paid(), Change::Invoice);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.message(), store::NoAnswerDuringChangeMessage());
    const auto read = db.children(Shelf::Roster);  // a new session: its own server process
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->front().record, xfer_test::Child("AMY SMITH"));
  }
  EXPECT_GE(patience.asked, 2);
  EXPECT_EQ(patience.over, 1) << "only the statement that waited is over";
  EXPECT_EQ(query("SELECT count(*) FROM payment"), "0");
  EXPECT_TRUE(db.saveChild(db.children(Shelf::Roster)->front(), Paid(), Change::Invoice));
  EXPECT_EQ(query("SELECT count(*) FROM payment"), "1");
}

// A statement the server answers within the patience's time never has it asked about it.
TEST_F(UnansweredServerTest, AServerThatAnswersLateIsWaitedForUntilThePatienceEnds) {
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY SMITH")));
  slowCommits(0.5);
  GivingUp patience(10s);
  db.setPatience(&patience);
  ASSERT_TRUE(db.saveChild(db.children(Shelf::Roster)->front(), Paid(), Change::Invoice));
  EXPECT_GE(patience.asked, 1);
  EXPECT_EQ(patience.over, 1);
  EXPECT_EQ(query("SELECT count(*) FROM payment"), "1");
}

TEST_F(UnansweredServerTest, AChangeGivenUpAtItsCommitMayOrMayNotHaveBeenStored) {
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY SMITH")));
  slowCommits(1);
  GivingUp patience(200ms);
  db.setPatience(&patience);
  const auto saved = db.saveChild(db.children(Shelf::Roster)->front(), Paid(), Change::Invoice);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.message(), store::LostDuringCommitMessage());
  EXPECT_TRUE(storedInTheEnd()) << "the server went on with the commit it had";
}

// A removal is committed as every change is: given up at its end, it may have been made.
TEST_F(UnansweredServerTest, ARemovalGivenUpAtItsEndMayOrMayNotHaveBeenMade) {
  auto db = openStore();
  ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY SMITH")));
  query(
      "CREATE FUNCTION slow_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM "
      "pg_sleep(1); RETURN NULL; END $$; CREATE CONSTRAINT TRIGGER at_commit AFTER DELETE ON "
      "child DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_commit()");
  GivingUp patience(200ms);
  db.setPatience(&patience);
  const auto removed = db.removeChild(db.children(Shelf::Roster)->front());
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.message(), store::LostDuringCommitMessage());
}

// A wait on the socket that fails (poll gives EIO) tells nothing of what the server did: at
// the commit the change may have been stored, before it nothing was.
std::atomic<bool> pollFails{false};
int FailingPoll(pollfd* fds, nfds_t count, int timeout) {
  if (!pollFails) return ::poll(fds, count, timeout);
  errno = EIO;
  return -1;
}
// Makes the polls fail from the first time the server keeps the call waiting.
struct FailingFromTheWait : store::Patience {
  bool keepWaiting(std::chrono::milliseconds) override {
    pollFails = true;
    return true;
  }
  void waitOver() override {}
};

TEST_F(UnansweredServerTest, AFailedWaitOnTheServerIsNeverToldAsNothingStored) {
  struct Case {
    bool atCommit;
    std::string message;
    const char* payments;
  };
  const Case cases[] = {{false, store::LostDuringChangeMessage(), "0"},
                        {true, store::LostDuringCommitMessage(), "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atCommit ? "at the commit" : "before the commit");
    query(
        "DROP TRIGGER IF EXISTS at_commit ON child; DROP FUNCTION IF EXISTS slow_commit(); "
        "DELETE FROM child");
    auto db = openStore();
    ASSERT_TRUE(db.addChild(Shelf::Roster, xfer_test::Child("AMY SMITH")));
    const auto opened = db.children(Shelf::Roster)->front();
    if (c.atCommit) slowCommits(0.5);
    FailingFromTheWait patience;
    db.setPatience(&patience);
    db.connection().setSocketPoll(FailingPoll);
    pollFails = !c.atCommit;
    const auto saved = db.saveChild(opened, Paid(), Change::Invoice);
    pollFails = false;
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.message(), c.message);
    if (c.atCommit) {
      EXPECT_TRUE(storedInTheEnd());
    }
    EXPECT_EQ(query("SELECT count(*) FROM payment"), c.payments);
    db.connection().setSocketPoll(::poll);
    EXPECT_TRUE(db.children(Shelf::Roster)) << "the next call connects again";
  }
}

// The server's list of sessions names each connection's program and workstation; a TCP
// connection has keepalives and a user timeout; the connection string's own words win.
TEST_F(UnansweredServerTest, AConnectionNamesItsProgramAndWorkstationAndLimitsADeadNetwork) {
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  const auto named = [&](const std::string& extra, std::string_view program) {
    auto connection = store::PgConnection::Open(database_->conninfo() + extra, program);
    EXPECT_TRUE(connection) << connection.message();
    return std::move(*connection);
  };
  auto xfer = named("", "xfer4");
  EXPECT_EQ(query("SELECT application_name FROM pg_stat_activity WHERE pid = " +
                  std::to_string(xfer.serverProcess())),
            std::string("xfer4 ") + host);
  EXPECT_EQ(xfer.setting("keepalives"), "1");
  EXPECT_EQ(xfer.setting("keepalives_idle"), "10");
  EXPECT_EQ(xfer.setting("tcp_user_timeout"), "20000");
  auto own = named(" application_name=office keepalives_idle=30", "brelo4");
  EXPECT_EQ(query("SELECT application_name FROM pg_stat_activity WHERE pid = " +
                  std::to_string(own.serverProcess())),
            "office");
  EXPECT_EQ(own.setting("keepalives_idle"), "30");
}

}  // namespace
