// xfer4 db: BRELO's tables made in an empty database, a folder's data files copied in, and
// the database copied out again as a folder that reads as the first one did.
#include <gtest/gtest.h>

#include <algorithm>

#include "records/payment_history.h"
#include "tests/db/database_folder.h"

namespace {

using xfer_test::Outcome;

using DbCommandTest = db_test::DatabaseFolderTest;

TEST_F(DbCommandTest, CopyInThenCopyOutGivesTheSameFilesAndTheSameExports) {
  writeWholeFolder();
  ASSERT_EQ(db({"init"}).code, 0);
  const Outcome in = db({"copy-in"});
  ASSERT_EQ(in.code, 0) << in.err;
  const std::string moved =
      "2 children, 1 archived child, 1 payment history entry, 1 provider record, 1 invoice "
      "notes record and 1 visit (2 attendance records)";
  EXPECT_EQ(in.out, "Copied " + moved + " into the database.\n");
  EXPECT_EQ(database_->query("SELECT format('%s|%s|%s|%s', date_out, time_out, collected_by, "
                             "not_on_list) FROM attendance ORDER BY record_order DESC LIMIT 1"),
            "1997-03-03|17:00|UNCLE BOB|t");
  const Outcome out = db({"copy-out", "copy"});
  ASSERT_EQ(out.code, 0) << out.err;
  EXPECT_TRUE(out.out.starts_with("Copied " + moved + " into ")) << out.out;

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

TEST_F(DbCommandTest, TheFolderSDatabaseSettingNamesTheDatabaseOfEveryCommand) {
  writeWholeFolder();
  const Outcome fromFiles = run({"export", "children"});
  writeFile("Database.400", "# this day care's database\n" + database_->conninfo() + "\n");
  ASSERT_EQ(run({"db", "init"}).code, 0);
  ASSERT_EQ(run({"db", "copy-in"}).code, 0);
  EXPECT_EQ(database_->query("SELECT count(*) FROM child"), "3");

  // The commands work on the database and leave the folder's data files alone.
  const auto before = snapshot();
  EXPECT_EQ(run({"export", "children"}).out, fromFiles.out);
  const Outcome archived = run({"archive", "--child", "AMY SMITH", "--no-backup"});
  ASSERT_EQ(archived.code, 0) << archived.err;
  EXPECT_EQ(database_->query("SELECT shelf FROM child WHERE child_name = 'AMY SMITH'"), "archive");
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
      // The usage line is the one the actions follow: copy-in takes no folder.
      {{"db", "copy-in", "somewhere"},
       2,
       "xfer4: db needs init, copy-in, or copy-out and a folder\nUsage: xfer4 db init | copy-in "
       "[--replace] [--backup-dir DIR] | copy-out DIR\n"},
      {{"db", "init"}, 1, "xfer4: db init: no database named: give --database CONNINFO"},
      {{"db", "init", "--database", "host=db password=secret"},
       1,
       "xfer4: db init: --database: holds a password;"},
      {{"db", "copy-in", "--database", "host=/nonexistent/brelo dbname=x"},
       1,
       "xfer4: db copy-in: cannot connect to the database: connection to server on socket"},
      {{"db", "copy-out", "full", "--database", "dbname=x"}, 1, "xfer4: db copy-out: "},
      {{"export", "children", "--database", "host=/nonexistent/brelo dbname=x"},
       1,
       "xfer4: cannot connect to the database: connection to server on socket"},
      // A command line that is wrong is told before the database is looked for.
      {{"statement", "--database", "host=/nonexistent/brelo dbname=x"},
       2,
       "xfer4: statement needs the year"},
      {{"check", "--database", "host=/nonexistent/brelo dbname=x"},
       2,
       "xfer4: cannot connect to the database: connection to server on socket"},
      {{"close-year", "1996", "--database", "host=/nonexistent/brelo dbname=x"},
       1,
       "xfer4: close-year: cannot connect to the database: connection to server on socket"},
      {{"export", "children", "--database", "password=secret"},
       1,
       "xfer4: --database: holds a password;"},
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
