// xfer4 db: BRELO's tables made in an empty database, a folder's data files copied in, and
// the database copied out again as a folder that reads as the first one did.
#include <gtest/gtest.h>

#include <algorithm>

#include "records/attendance_record.h"
#include "records/payment_history.h"
#include "tests/db/test_database.h"
#include "tests/xfer/xfer_fixture.h"

namespace {

using xfer_test::Outcome;

class DbCommandTest : public xfer_test::XferTest {
 protected:
  void SetUp() override {
    const auto server = db_test::ServerConnectionString();
    if (!server) GTEST_SKIP() << db_test::kNoServer;
    database_ = std::make_unique<db_test::TestDatabase>(*server);
  }

  Outcome db(std::vector<std::string_view> words) const {
    words.insert(words.begin(), "db");
    words.push_back("--database");
    words.push_back(database_->conninfo());
    return run(words);
  }

  // A folder with every data file: children (one with bytes no form writes), the archive,
  // the payment history, the provider and the invoice notes.
  void writeWholeFolder() {
    records::ChildRecord amy = xfer_test::Child("AMY SMITH"), ben = xfer_test::Child("BEN =1+2");
    xfer_test::SetDigits(amy, records::child::birthDate, "04021994");
    xfer_test::AddPayment(amy, {"Mar 15, 1996", "03011996", "03151996", 125.5L, 8});
    xfer_test::AddPayment(amy, {"Apr 1, 1996", "03161996", "03311996", 0.1L, 7.5f});
    ben.bytes()[records::child::rateAmount + 9] = 0x7F;  // a rate no number is
    ben.bytes()[records::child::notes.offset + 39] = 0xB0;
    records::ChildRecord left = xfer_test::Child("LEFT EARLY");
    xfer_test::AddPayment(left, {"Jan 5, 1995", "01011995", "01051995", 60, 4});
    writeFolder({amy, ben});
    writeFile("BRELOARC.400", Bytes(left));
    const auto entry = records::HistoryRecord::Of(left, 1);
    writeFile("BRELOPAY.400", std::string(entry.bytes().begin(), entry.bytes().end()));
    records::NotesRecord notes;
    notes.setCut(records::notes::line(1), "Thank you for your payment");
    writeFile("BRELONOT.400", std::string(notes.bytes().begin(), notes.bytes().end()));
    records::Visit visit;
    visit.childName = "AMY SMITH";
    visit.in = {{1997, 3, 3}, 8 * 60 + 5};
    visit.broughtBy = "MOTHER";
    const auto signedIn = records::AttendanceRecordOf(visit, 0);
    visit.out = records::Moment{{1997, 3, 3}, 17 * 60};
    visit.collectedBy = "UNCLE BOB";
    visit.notOnList = true;
    const auto signedOut = records::AttendanceRecordOf(visit, 0);
    writeFile("BRELOATT.400", std::string(signedIn.begin(), signedIn.end()) +
                                  std::string(signedOut.begin(), signedOut.end()));
  }

  static std::string Bytes(const records::ChildRecord& child) {
    return std::string(child.bytes().begin(), child.bytes().end());
  }

  std::unique_ptr<db_test::TestDatabase> database_;
};

TEST_F(DbCommandTest, CopyInThenCopyOutGivesTheSameFilesAndTheSameExports) {
  writeWholeFolder();
  ASSERT_EQ(db({"init"}).code, 0);
  const Outcome in = db({"copy-in"});
  ASSERT_EQ(in.code, 0) << in.err;
  EXPECT_EQ(in.out,
            "Copied 2 children, 1 archived child, 1 payment history entry into the database.\n");
  EXPECT_EQ(database_->query("SELECT format('%s|%s|%s|%s', date_out, time_out, collected_by, "
                             "not_on_list) FROM attendance ORDER BY record_order DESC LIMIT 1"),
            "1997-03-03|17:00|UNCLE BOB|t");
  const Outcome out = db({"copy-out", "copy"});
  ASSERT_EQ(out.code, 0) << out.err;

  for (const char* file : {"BRELOINF.400", "BRELOARC.400", "BRELOPAY.400", "MYINFO.400",
                           "BRELONOT.400", "BRELOATT.400"}) {
    EXPECT_EQ(readFile(std::string("copy/") + file), readFile(file)) << file;
  }
  writeFile("copy/CURRPRNT.400", readFile("CURRPRNT.400"));
  writeFile("copy/BRELOMNU.400", readFile("BRELOMNU.400"));
  for (const char* what : {"children", "payments"}) {
    const Outcome original = run({"export", what});
    const Outcome copied = run({"-C", "copy", "export", what});
    ASSERT_EQ(original.code, 0) << original.err;
    EXPECT_EQ(copied.out, original.out) << what;
  }
}

TEST_F(DbCommandTest, CopyInRefusesADatabaseWithDataUnlessReplacingAfterABackup) {
  writeWholeFolder();
  ASSERT_EQ(db({"init"}).code, 0);
  ASSERT_EQ(db({"copy-in"}).code, 0);
  const std::string before = database_->query("SELECT count(*) FROM child");
  writeChildren({xfer_test::Child("ONLY ONE")});

  const Outcome refused = db({"copy-in"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err,
            "xfer4: db copy-in: the database holds data already; give --replace to put the "
            "folder's data in its place (a backup of the database is made first)\n");
  EXPECT_EQ(database_->query("SELECT count(*) FROM child"), before);

  const Outcome replaced = db({"copy-in", "--replace"});
  ASSERT_EQ(replaced.code, 0) << replaced.err;
  EXPECT_EQ(database_->query("SELECT string_agg(child_name, ',') FROM child"),
            "ONLY ONE,LEFT EARLY");
  // The backup is the database as it was, as a folder of data files.
  EXPECT_NE(replaced.out.find("Backup of the database: "), std::string::npos) << replaced.out;
  const auto files = snapshot();
  const auto backup = std::find_if(files.begin(), files.end(), [](const auto& file) {
    return file.first.starts_with("BACKUPS/BRELO-19970301-093000/") &&
           file.first.ends_with("BRELOINF.400");
  });
  ASSERT_NE(backup, files.end());
  EXPECT_EQ(backup->second.size(), 2 * records::kChildRecordSize);
}

TEST_F(DbCommandTest, TheFolderSDatabaseSettingNamesTheDatabaseAndKeepsOtherCommandsOff) {
  writeWholeFolder();
  writeFile("Database.400", "# this day care's database\n" + database_->conninfo() + "\n");
  ASSERT_EQ(run({"db", "init"}).code, 0);
  ASSERT_EQ(run({"db", "copy-in"}).code, 0);
  EXPECT_EQ(database_->query("SELECT count(*) FROM child"), "3");

  // The commands that work on the data files no longer touch or show the folder's files.
  const auto before = snapshot();
  for (const char* command : {"export", "archive"}) {
    const Outcome refused = command == std::string("export")
                                ? run({"export", "children"})
                                : run({"archive", "--child", "AMY SMITH"});
    EXPECT_EQ(refused.code, 1) << command;
    EXPECT_EQ(refused.err, "xfer4: " + (dir() / "Database.400").string() +
                               " names a database, and this works on the data files of a "
                               "folder only; work on a copy made with \"xfer4 db copy-out "
                               "DIR\"\n")
        << command;
  }
  EXPECT_EQ(snapshot(), before);
}

struct FailureCase {
  std::vector<std::string_view> words;
  int code;
  const char* message;
};

TEST_F(DbCommandTest, RefusalsSayWhyInOneLine) {
  writeWholeFolder();
  std::filesystem::create_directory(dir() / "full");
  writeFile("full/BRELOINF.400", "");
  const FailureCase cases[] = {
      {{"db"}, 2, "xfer4: db needs init, copy-in, or copy-out and a folder\n"},
      {{"db", "copy-out"}, 2, "xfer4: db needs init, copy-in, or copy-out and a folder\n"},
      {{"db", "init"}, 1, "xfer4: db init: no database named: give --database CONNINFO"},
      {{"db", "init", "--database", "host=db password=secret"},
       1,
       "xfer4: db init: --database: holds a password;"},
      {{"db", "copy-in", "--database", "host=/nonexistent/brelo dbname=x"},
       1,
       "xfer4: db copy-in: cannot connect to the database: connection to server on socket"},
      {{"db", "copy-out", "full", "--database", "dbname=x"}, 1, "xfer4: db copy-out: "},
  };
  for (const auto& [words, code, message] : cases) {
    const Outcome outcome = run(words);
    SCOPED_TRACE(outcome.err);
    EXPECT_EQ(outcome.code, code);
    EXPECT_TRUE(outcome.err.starts_with(message));
    if (code == 1) {
      EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1);
    }
  }
  EXPECT_TRUE(run({"db", "copy-out", "full", "--database", "dbname=x"})
                  .err.ends_with("full holds data files already; copy out into an empty folder\n"));
}

}  // namespace
