// xfer4's commands on the database a folder names: they show what they show for a folder of
// the same records, change it as they change the folder's files, and each change is one
// transaction that a workstation's save neither loses a payment to nor doubles one in.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <streambuf>
#include <thread>

#include "records/attendance_file.h"
#include "store/pg_store.h"
#include "store/store_messages.h"
#include "tests/db/database_folder.h"
#include "xfer/access/data_folder.h"
#include "xfer/base/xfer.h"

namespace {

using db_test::Outcome;

class XferOnDatabaseTest : public db_test::DatabaseFolderTest {
 protected:
  // Takes the words by value, so the caller's list stays as it was. The connection string is added
  // as a view into database_'s own string, which outlives the run.
  Outcome onDatabase(std::vector<std::string_view> words) const {
    words.push_back("--database");
    words.push_back(database_->conninfo());
    return run(words);
  }

  // The folder's records, put into the database in place of what it held.
  void copyIn() {
    // The schema is made once per test, because later calls replace the records in it; made_
    // starts false again in each test's new fixture object. A failed ASSERT here leaves only this
    // helper, and made_ stays false if init failed.
    if (!made_) {
      ASSERT_EQ(db({"init"}).code, 0);
    }
    made_ = true;
    const Outcome in = db({"copy-in", "--replace"});
    ASSERT_EQ(in.code, 0) << in.err;
  }

  // A data file's bytes; empty when there is none.
  std::string fileOrNothing(const std::string& name) const {
    std::ifstream in(dir() / name, std::ios::binary);
    std::ostringstream bytes;
    // A missing file leaves the stream unopened, and inserting its buffer then adds nothing. A
    // file absent on both sides of a comparison therefore counts as equal.
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Whether some connection waits for one of `holder`'s locks. Other tests share the server,
  // so only waits on this holder count.
  bool waitsOn(const store::PgConnection& holder) const {
    // pg_blocking_pids lists the server processes that hold up a session, so this counts the
    // sessions held up by the holder. It runs on a connection of its own, leaving the holder's
    // open transaction alone. The count comes back as text, hence the comparison with "0".
    return database_->query("SELECT count(*) FROM pg_stat_activity WHERE " +
                            std::to_string(holder.serverProcess()) +
                            " = ANY(pg_blocking_pids(pid))") != "0";
  }

  bool made_ = false;
  // The files compared byte for byte after a backup or a change. BRELOMNU.400 is left out because
  // it belongs to the workstation and not to the records.
  static constexpr const char* kRecordFiles[] = {"BRELOINF.400", "BRELOARC.400", "BRELOPAY.400",
                                                 "MYINFO.400",   "BRELONOT.400", "BRELOATT.400"};
};

TEST_F(XferOnDatabaseTest, ReadingCommandsShowTheDatabaseAsTheyShowTheFolder) {
  writeWholeFolder();
  copyIn();
  const std::vector<std::vector<std::string_view>> commands = {
      {"export", "children"},
      {"export", "children", "--json", "--archive"},
      {"export", "payments"},
      {"export", "payments", "--json", "--archive"},
      {"export", "attendance", "--json"},
      {"statement", "1996", "--archive"},
      {"emergency"},
      {"emergency", "--table"},
      {"report", "child-list"},
      {"report", "information", "--child", "AMY SMITH"},
      {"report", "history"},
      {"attendance-sheet", "03/1997"},
      {"check"},
  };
  // The folder's answers are all collected before its children are overwritten below. A command
  // that still read the files in spite of --database would then show the wrong child and differ.
  std::vector<Outcome> fromFiles;
  for (const auto& words : commands) fromFiles.push_back(run(words));
  // The folder's own records are no longer the ones shown.
  writeChildren({xfer_test::Child("NOT IN THE DATABASE")});
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Outcome fromDatabase = onDatabase(commands[i]);
    SCOPED_TRACE(commands[i][0]);
    EXPECT_EQ(fromDatabase.code, fromFiles[i].code);
    // Two empty outputs would match and prove nothing, so the folder's output must have content.
    EXPECT_FALSE(fromFiles[i].out.empty());
    EXPECT_EQ(fromDatabase.out, fromFiles[i].out);
    EXPECT_EQ(fromDatabase.err, fromFiles[i].err);
  }
}

// The reading commands on a database read its rows where they are: nothing is made in the
// system's temporary folder nor in the data folder while they run (a watch on both sees
// every file made, written or renamed there, also one removed again before the end), a
// backup writes only the backup, and a writing command only its rows.
TEST_F(XferOnDatabaseTest, CommandsWriteNoFileButTheirOutput) {
  writeWholeFolder();
  copyIn();
  const testing_support::TempDir temp;
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  constexpr std::uint32_t kWritten = IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_CLOSE_WRITE;
  ASSERT_GE(::inotify_add_watch(watch, temp.path().c_str(), kWritten), 0);
  ASSERT_GE(::inotify_add_watch(watch, dir().c_str(), kWritten), 0);
  // A backup writes its own output only, in a folder not watched.
  const testing_support::TempDir backups;
  const std::string backupRoot = backups.path().string();
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  ::setenv("TMPDIR", temp.path().c_str(), 1);
  const std::vector<std::vector<std::string_view>> commands = {
      {"export", "children"},
      {"export", "payments", "--json", "--archive"},
      {"export", "attendance"},
      {"statement", "1996", "--archive"},
      {"emergency"},
      {"report", "child-list"},
      {"report", "history"},
      {"attendance-sheet", "03/1997"},
      {"check"},
      {"attendance", "open"},
      {"backup", backupRoot},
  };
  for (const auto& words : commands) {
    const Outcome read = onDatabase(words);
    EXPECT_EQ(read.code, run(words).code) << words[0] << ": " << read.err;
    char events[4096];
    EXPECT_LE(::read(watch, events, sizeof events), 0) << words[0] << " wrote a file";
  }
  // A writing command decides and stores its change on the records it read, in memory.
  const Outcome closed = onDatabase({"close-year", "1996", "--no-backup"});
  EXPECT_EQ(closed.code, 0) << closed.err;
  char events[4096];
  EXPECT_LE(::read(watch, events, sizeof events), 0) << "close-year wrote a file";
  before ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
  ::close(watch);
}

// Visits typed in, corrected and voided keep their flags and reasons in the database, through
// a copy in and a copy out, as in the folder.
TEST_F(XferOnDatabaseTest, VisitCorrectionsAreKeptWithTheirReasons) {
  writeWholeFolder();
  ASSERT_EQ(
      run({"attendance", "add", "AMY SMITH", "02/24/1997", "--in", "08:00", "--out", "12:00"}).code,
      0);
  ASSERT_EQ(
      run({"attendance", "void", "AMY SMITH", "02/24/1997", "--reason", "Signed in by mistake"})
          .code,
      0);
  copyIn();
  const Outcome added =
      onDatabase({"attendance", "add", "AMY SMITH", "02/25/1997", "--in", "08:00"});
  ASSERT_EQ(added.code, 0) << added.err;
  EXPECT_EQ(onDatabase({"attendance", "open"}).out,
            "AMY SMITH  02/25/1997  08:00-open  open: never signed out\n");
  const Outcome closed = onDatabase({"attendance", "correct", "AMY SMITH", "02/25/1997", "--out",
                                     "16:00", "--reason", "From the paper sheet"});
  ASSERT_EQ(closed.code, 0) << closed.err;
  EXPECT_EQ(onDatabase({"attendance", "open"}).out, "No visit to mend.\n");

  const Outcome out = db({"copy-out", "copied"});
  ASSERT_EQ(out.code, 0) << out.err;
  records::AttendanceFile copied(dir() / "copied");
  const auto reading = copied.read();
  ASSERT_TRUE(reading) << reading.message();
  EXPECT_TRUE(reading->unreadable.empty());
  ASSERT_GE(reading->visits.size(), 2u);  // after the whole folder's own
  const records::Visit& voided = reading->visits[reading->visits.size() - 2];
  const records::Visit& corrected = reading->visits.back();
  EXPECT_TRUE(voided.voided);
  EXPECT_EQ(voided.reason, "Signed in by mistake");
  EXPECT_EQ(corrected.reason, "From the paper sheet");
  EXPECT_EQ(corrected.out, (records::Moment{{1997, 2, 25}, 16 * 60}));
}

TEST_F(XferOnDatabaseTest, BackupOfTheDatabaseIsAFolderOfItsRecordsAndTheWorkstationFiles) {
  writeWholeFolder();
  copyIn();
  // Written only after the copy-in. From here on the folder itself names the database, so the
  // backup below runs without --database.
  writeFile("Database.400", database_->conninfo() + "\n");
  const Outcome backup = run({"backup", "kept"});
  ASSERT_EQ(backup.code, 0) << backup.err;
  const std::string folder = "kept/BRELO-19970301-093000/";
  EXPECT_EQ(backup.out, (dir() / "kept" / "BRELO-19970301-093000").string() + "\n");
  for (const char* file : kRecordFiles)
    EXPECT_EQ(fileOrNothing(folder + file), fileOrNothing(file)) << file;
  EXPECT_EQ(readFile(folder + "BRELOMNU.400"), readFile("BRELOMNU.400"));
  // The backup opens as a folder of data files, not as the database again.
  EXPECT_FALSE(std::filesystem::exists(dir() / folder / "Database.400"));
}

// restore puts the backup's provider and invoice notes back in the database, beside its
// children, in place of what they were changed to since.
TEST_F(XferOnDatabaseTest, RestorePutsBackTheBackupsProviderAndNotes) {
  writeWholeFolder();
  records::ProviderRecord provider;
  provider.setCut(records::provider::dayCareName, "SUNNY DAYS");
  writeFile("MYINFO.400", std::string(provider.bytes().begin(), provider.bytes().end()));
  copyIn();
  const Outcome backup = onDatabase({"backup", "kept"});
  ASSERT_EQ(backup.code, 0) << backup.err;
  auto store = store::PgStore::Open(database_->conninfo());
  ASSERT_TRUE(store) << store.message();
  const auto notes = store->notes();
  ASSERT_TRUE(notes);
  records::ProviderRecord otherProvider;
  otherProvider.setCut(records::provider::dayCareName, "RAINY DAYS");
  records::NotesRecord otherNotes;
  otherNotes.setCut(records::notes::line(1), "Pay by Friday");
  ASSERT_TRUE(store->saveProvider(otherProvider));
  ASSERT_TRUE(store->saveNotes(otherNotes));

  const Outcome restored = onDatabase(
      {"restore", backup.out.substr(0, backup.out.size() - 1), "--no-backup", "--force"});
  ASSERT_EQ(restored.code, 0) << restored.out << restored.err;
  EXPECT_EQ(*store->provider(), provider);
  EXPECT_EQ(*store->notes(), *notes);
  EXPECT_EQ(database_->query("SELECT day_care_name || '|' || (SELECT line1 FROM invoice_notes) "
                             "FROM provider"),
            "SUNNY DAYS|Thank you for your payment");
}

// One command to run on both the database and the files. With samePlan the two dry runs must print
// the same text; without it, the database's dry run must contain the line about BRELOMNU.400.
struct WritingCase {
  std::vector<std::string_view> words;
  bool samePlan = true;  // restore says which workstation files stay
};

TEST_F(XferOnDatabaseTest, WritingCommandsChangeTheDatabaseAsTheyChangeTheFolder) {
  // A backup of another day care's folder, and children to import.
  writeFolder({xfer_test::Child("ONLY ONE")});
  const Outcome old = run({"backup", "old"});
  ASSERT_EQ(old.code, 0) << old.err;
  // Backup prints the folder's path and a newline; dropping the last character leaves the path
  // that restore takes. The string has a name because the cases below hold only views of it.
  const std::string oldBackup = old.out.substr(0, old.out.size() - 1);
  writeFile("new.csv", "childName,room\nadam,1\nzoe brown,2\n");

  const WritingCase cases[] = {
      {{"close-year", "1996"}},
      {{"archive", "--child", "AMY SMITH"}},
      {{"unarchive", "--child", "LEFT EARLY"}},
      {{"delete", "--child", "AMY SMITH", "--yes"}},
      {{"import", "children", "new.csv"}},
      {{"restore", oldBackup}, false},
  };
  int n = 0;
  // Each case writes the folder and fills the database anew, so no case sees what the one before
  // it changed.
  for (const auto& [words, samePlan] : cases) {
    SCOPED_TRACE(words[0]);
    writeWholeFolder();
    copyIn();
    auto dryRun = words;
    dryRun.push_back("--dry-run");
    // Both dry runs come before either real run, while folder and database still hold the same
    // records.
    const Outcome planned = run(dryRun);
    const Outcome plannedOnTables = onDatabase(dryRun);
    if (samePlan)
      EXPECT_EQ(plannedOnTables.out, planned.out);
    else
      EXPECT_NE(plannedOnTables.out.find("BRELOMNU.400 stays as it is: with the records in a "
                                         "database it is each workstation's own file"),
                std::string::npos)
          << plannedOnTables.out;
    EXPECT_EQ(database_->query("SELECT count(*) FROM child"), "3") << "a dry run changes nothing";

    const Outcome onTables = onDatabase(words);
    ASSERT_EQ(onTables.code, 0) << onTables.err;
    EXPECT_NE(onTables.out.find("Backup of the database before the change: "), std::string::npos)
        << onTables.out;
    const Outcome onFiles = run(words);
    ASSERT_EQ(onFiles.code, 0) << onFiles.err;
    // The changed tables are written out as data files and compared with the files the same
    // command changed in the folder. Each case gets a new target, copy1 to copy6, so no file of an
    // earlier case can stand in for one that was not written.
    const std::string copy = "copy" + std::to_string(++n);
    ASSERT_EQ(db({"copy-out", copy}).code, 0);
    for (const char* file : kRecordFiles)
      EXPECT_EQ(fileOrNothing(copy + "/" + file), fileOrNothing(file)) << file;
  }
}

// A workstation's child as it read it, by name.
store::StoredChild Opened(store::PgStore& store, std::string_view name) {
  auto children = store.children(store::Shelf::Roster);
  EXPECT_TRUE(children) << children.message();
  for (const auto& child : *children)
    if (xfer::NamedAs(child.record, name)) return child;
  // Marks the test as failed but does not stop it: the caller goes on with an empty StoredChild.
  ADD_FAILURE() << "no child " << name;
  return {};
}

TEST_F(XferOnDatabaseTest, CloseYearRefusesASaveOverAChildItChangedAndKeepsTheOthersOpen) {
  writeWholeFolder();
  copyIn();
  auto store = store::PgStore::Open(database_->conninfo());
  ASSERT_TRUE(store) << store.message();
  // Both children are read before the year is closed, so they stand for records open on a
  // workstation's screen. saveChild gets them back later as the state the edit started from.
  const store::StoredChild amy = Opened(*store, "AMY SMITH");
  const store::StoredChild ben = Opened(*store, "BEN =1+2");

  const Outcome closed = onDatabase({"close-year", "1996", "--no-backup"});
  ASSERT_EQ(closed.code, 0) << closed.err;

  // The invoice opened before the year was closed would bring its closed payments back.
  records::ChildRecord invoiced = amy.record;
  xfer_test::AddPayment(invoiced, {"Mar 1, 1997", "02171997", "02281997", 80, 6});
  const auto stale = store->saveChild(amy, invoiced, store::Change::Invoice);
  ASSERT_FALSE(stale);
  EXPECT_EQ(stale.message(), store::ChangedElsewhereMessage(store::Change::Invoice));
  // No open payment is left in the table, so the refused save brought back none of Amy's old ones
  // and did not add the new one either.
  EXPECT_EQ(database_->query("SELECT count(*) FROM payment"), "0");
  EXPECT_EQ(database_->query("SELECT count(*) FROM payment_history"), "4");
  // A child close-year left as it was keeps its version: its open edit goes through.
  records::ChildRecord edited = ben.record;
  // Changes a single byte within the room field and leaves the rest of the record as it was read.
  edited.bytes()[records::child::room.offset + 1] = 'B';
  const auto saved = store->saveChild(ben, edited, store::Change::Edit);
  EXPECT_TRUE(saved) << saved.message();
}

TEST_F(XferOnDatabaseTest, ImportLeavesTheChildrenItPutsInOrderOpenForSaving) {
  writeWholeFolder();
  copyIn();
  auto store = store::PgStore::Open(database_->conninfo());
  ASSERT_TRUE(store) << store.message();
  // Ben is read while he is second on the roster. The import puts ADAM in front of him and so
  // moves him to third place; that move alone must not make this copy stale.
  const store::StoredChild ben = Opened(*store, "BEN =1+2");
  writeFile("new.csv", "childName,room\nadam,1\nbeth,2\n");
  const Outcome imported = onDatabase({"import", "children", "new.csv", "--no-backup"});
  ASSERT_EQ(imported.code, 0) << imported.err;
  // Joins the roster's names in their stored order, so one comparison checks the new children,
  // their capital letters and their places.
  EXPECT_EQ(database_->query("SELECT string_agg(child_name, ',' ORDER BY file_order) FROM child "
                             "WHERE shelf = 'roster'"),
            "ADAM,AMY SMITH,BEN =1+2,BETH");
  records::ChildRecord edited = ben.record;
  edited.bytes()[records::child::room.offset + 1] = 'B';
  const auto saved = store->saveChild(ben, edited, store::Change::Edit);
  EXPECT_TRUE(saved) << saved.message();
}

// Standard input whose answer comes only after `meanwhile` ran: what a workstation did while
// the user thought about the question.
class AnswerAfter : public std::streambuf {
 public:
  AnswerAfter(std::string answer, std::function<void()> meanwhile)
      : answer_(std::move(answer)), meanwhile_(std::move(meanwhile)) {}

 protected:
  // The stream calls this when it has no characters left to read, first of all at the first read.
  // For "y\n" that call runs meanwhile_, sets up the buffer and returns 'y'; the next call finds
  // both characters used and returns end of file. The buffer points into answer_, so the object
  // must not be copied or moved once reading has begun.
  int_type underflow() override {
    // The exchange empties meanwhile_ before the call, so it runs once however often the stream
    // asks for more.
    if (meanwhile_) std::exchange(meanwhile_, nullptr)();
    if (gptr() == nullptr) setg(answer_.data(), answer_.data(), answer_.data() + answer_.size());
    return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
  }

 private:
  std::string answer_;
  std::function<void()> meanwhile_;
};

TEST_F(XferOnDatabaseTest, DeleteIsRefusedWhenTheRecordsChangedWhileTheUserWasAsked) {
  writeWholeFolder();
  copyIn();
  auto store = store::PgStore::Open(database_->conninfo());
  ASSERT_TRUE(store) << store.message();
  const store::StoredChild amy = Opened(*store, "AMY SMITH");
  // Amy's invoice is closed into the payment history while the question is on the screen.
  AnswerAfter answer("y\n", [&] {
    const records::HistoryRecord entry = records::HistoryRecord::Of(amy.record, 1);
    ASSERT_TRUE(store->appendHistory(std::span(&entry, 1)));
  });
  std::istream in(&answer);
  std::ostringstream out, err;
  // Needs a name of its own, as the words are views and must stay valid until RunXfer returns.
  // RunXfer is called directly here to pass in the scripted input.
  const std::string conninfo = database_->conninfo();
  const std::vector<std::string_view> words = {"delete", "--child", "AMY SMITH", "--database",
                                               conninfo};
  const int code = xfer::RunXfer(words, {out, err, clock, dir(), &in, folderSteps});
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err.str(),
            "xfer4: delete: the records changed at a workstation while you were asked; run it "
            "again to see what it would change now. Nothing was changed.\n");
  EXPECT_EQ(database_->query("SELECT count(*) FROM child WHERE child_name = 'AMY SMITH'"), "1");
  // One entry from the folder and the one appended during the question; the refused delete added
  // none.
  EXPECT_EQ(database_->query("SELECT count(*) FROM payment_history"), "2");
}

TEST_F(XferOnDatabaseTest, APaymentSavedWhileCloseYearWaitsIsClosedWithTheOthers) {
  writeWholeFolder();
  copyIn();
  // A workstation's save is under way: its transaction holds the child's row.
  auto workstation = store::PgConnection::Open(database_->conninfo());
  ASSERT_TRUE(workstation) << workstation.message();
  records::ChildRecord amy = xfer_test::Child("AMY SMITH");
  xfer_test::SetDigits(amy, records::child::birthDate, "04021994");
  xfer_test::AddPayment(amy, {"Mar 15, 1996", "03011996", "03151996", 125.5L, 8});
  xfer_test::AddPayment(amy, {"Apr 1, 1996", "03161996", "03311996", 0.1L, 7.5f});
  xfer_test::AddPayment(amy, {"Dec 2, 1996", "11181996", "11291996", 42, 5});
  // Without BEGIN the UPDATE would commit by itself and release the row at once. Inside the
  // transaction the lock lasts until the COMMIT below, and the thread starts only after the row is
  // locked.
  ASSERT_TRUE(workstation->runScript("BEGIN").ok());
  const store::PgValue record[] = {store::PgValue::Bytes(amy.bytes())};
  ASSERT_TRUE(workstation
                  ->run("UPDATE child SET record = $1, version = version + 1 "
                        "WHERE child_name = 'AMY SMITH'",
                        record)
                  .ok());

  // Written by the thread and read only after join(), so it needs no lock.
  Outcome closed;
  std::thread closing([&] { closed = onDatabase({"close-year", "1996", "--no-backup"}); });
  bool waiting = false;
  // Polls until close-year is seen waiting for this transaction. The limit makes a close-year that
  // never waits end in a failure instead of an endless loop.
  for (int i = 0; i < 100000 && !waiting; ++i) waiting = waitsOn(*workstation);
  // An EXPECT, so that a failure still goes on to the COMMIT and the join.
  EXPECT_TRUE(waiting) << "close-year did not wait for the save";
  ASSERT_TRUE(workstation->runScript("COMMIT").ok());
  closing.join();

  ASSERT_EQ(closed.code, 0) << closed.err;
  EXPECT_NE(closed.out.find("AMY SMITH"), std::string::npos) << closed.out;
  // The three dates include what the workstation committed during the wait, so close-year must
  // have worked from the row as it stood after the COMMIT and not from an earlier reading.
  EXPECT_EQ(database_->query("SELECT string_agg(entry_date_text, ',' ORDER BY history_order) "
                             "FROM payment_history WHERE child_name = 'AMY SMITH'"),
            "Mar 15, 1996,Apr 1, 1996,Dec 2, 1996");
  EXPECT_EQ(database_->query("SELECT payment_count FROM child WHERE child_name = 'AMY SMITH'"),
            "0");
}

TEST_F(XferOnDatabaseTest, ADryRunDoesNotWaitForAWorkstationsSave) {
  writeWholeFolder();
  copyIn();
  // Kept to compare at the end: the dry run must leave the number of history entries as it is.
  const std::string history = database_->query("SELECT count(*) FROM payment_history");
  // A workstation's save is under way: its transaction holds a child's row.
  auto workstation = store::PgConnection::Open(database_->conninfo());
  ASSERT_TRUE(workstation) << workstation.message();
  ASSERT_TRUE(workstation->runScript("BEGIN").ok());
  ASSERT_TRUE(workstation
                  ->runScript("UPDATE child SET version = version + 1 "
                              "WHERE child_name = 'AMY SMITH'")
                  .ok());

  // Atomic because the thread sets it while the loop below reads it. It is set after the outcome
  // is stored, and dry itself is read only after the join.
  std::atomic<bool> done = false;
  Outcome dry;
  std::thread dryRun([&] {
    dry = onDatabase({"close-year", "1996", "--dry-run"});
    done = true;
  });
  // The loop ends when the dry run finishes or is seen waiting. The second exit is needed: a
  // blocked dry run could finish only after the COMMIT that follows the loop.
  bool waited = false;
  while (!done && !waited) waited = waitsOn(*workstation);
  ASSERT_TRUE(workstation->runScript("COMMIT").ok());
  dryRun.join();

  // Checked after the join, so a dry run that did wait has been released and has ended before the
  // failure is reported.
  EXPECT_FALSE(waited) << "the dry run waited for the workstation's save";
  ASSERT_EQ(dry.code, 0) << dry.err;
  EXPECT_NE(dry.out.find("Dry run, nothing was changed."), std::string::npos) << dry.out;
  EXPECT_EQ(database_->query("SELECT count(*) FROM payment_history"), history);
}

}  // namespace
