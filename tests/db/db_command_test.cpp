// xfer4 db: BRELO's tables made in an empty database, a folder's data files copied in, and
// the database copied out again as a folder that reads as the first one did.
#include <gtest/gtest.h>

#include <algorithm>

#include "records/payment_history.h"
#include "store/pg_column_check.h"
#include "store/pg_connection.h"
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
      "notes record, 0 families, 0 ledger entries and 1 visit (2 attendance records)";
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
  // Changes the folder's roster after the copy, so that folder and database differ and the checks
  // below can tell which one a result came from.
  writeChildren({xfer_test::Child("ONLY ONE")});

  const Outcome refused = db({"copy-in"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err,
            "xfer4: db copy-in: the database holds data already; give --replace to put the "
            "folder's data in its place (a backup of the database is made first)\n");
  // An unchanged count shows that the refusal came before anything was written.
  EXPECT_EQ(database_->query("SELECT count(*) FROM child"), before);

  const Outcome replaced = db({"copy-in", "--replace"});
  ASSERT_EQ(replaced.code, 0) << replaced.err;
  // The two children of the old roster are gone. LEFT EARLY comes from the folder's archive file,
  // which writeChildren left alone.
  EXPECT_EQ(database_->query("SELECT string_agg(child_name, ',') FROM child"),
            "ONLY ONE,LEFT EARLY");
  // The backup is the database as it was, as a folder of data files.
  EXPECT_NE(replaced.out.find("Backup of the database: "), std::string::npos) << replaced.out;
  const auto files = snapshot();
  // The backup's folder is named after the date and time of the run, 1 March 1997 at 09:30:00, so
  // this match relies on the fixture's fixed clock.
  const auto backup = std::find_if(files.begin(), files.end(), [](const auto& file) {
    return file.first.starts_with("BACKUPS/BRELO-19970301-093000/") &&
           file.first.ends_with("BRELOINF.400");
  });
  ASSERT_NE(backup, files.end());
  // Two records are the roster the database held. The folder's own file has one child by now, so a
  // backup made from the folder would be half this size.
  EXPECT_EQ(backup->second.size(), 2 * records::kChildRecordSize);
}

TEST_F(DbCommandTest, TheFolderSDatabaseSettingNamesTheDatabaseOfEveryCommand) {
  writeWholeFolder();
  // Taken before Database.400 exists, so this export reads the data files and can serve as the
  // measure for the one from the database.
  const Outcome fromFiles = run({"export", "children"});
  writeFile("Database.400", "# this day care's database\n" + database_->conninfo() + "\n");
  ASSERT_EQ(run({"db", "init"}).code, 0);
  ASSERT_EQ(run({"db", "copy-in"}).code, 0);
  // Two children of the roster and one archived child share the table; the shelf column tells them
  // apart.
  EXPECT_EQ(database_->query("SELECT count(*) FROM child"), "3");

  // The commands work on the database and leave the folder's data files alone.
  const auto before = snapshot();
  EXPECT_EQ(run({"export", "children"}).out, fromFiles.out);
  // Without --no-backup a backup could add files under the folder, and the comparison of snapshots
  // below would fail for that reason alone.
  const Outcome archived = run({"archive", "--child", "AMY SMITH", "--no-backup"});
  ASSERT_EQ(archived.code, 0) << archived.err;
  EXPECT_EQ(database_->query("SELECT shelf FROM child WHERE child_name = 'AMY SMITH'"), "archive");
  EXPECT_EQ(snapshot(), before);
}

// check on a database names each row whose typed columns were changed by hand: a value the
// records' bytes do not hold, a payment row that no slot holds or that is missing. A column
// set to the very value it held, or a rounded form, is no problem.
TEST_F(DbCommandTest, CheckNamesARowWhoseColumnsWereEditedByHand) {
  writeWholeFolder();
  ASSERT_EQ(db({"init"}).code, 0);
  struct Case {
    const char* edit;
    std::vector<std::string> lines;  // each the end of a problem line, after the row's id
  };
  const std::string changed = " changed by hand: the record's bytes hold another value";
  const Case cases[] = {
      {"UPDATE child SET birth_date = birth_date, balance_owed = balance_owed", {}},
      {"UPDATE child SET room = 'ROOM 9', balance_owed = 7 WHERE child_name = 'AMY SMITH'",
       {" (AMY SMITH): room, balance_owed" + changed}},
      {"UPDATE payment SET amount_paid = 125.51 WHERE amount_paid > 100",
       {" slot 1 (AMY SMITH): amount_paid" + changed}},
      {"UPDATE payment SET slot = 9 WHERE slot = 2",
       {" slot 2 (AMY SMITH): no row for what its record holds",
        " slot 9 (AMY SMITH): a row that no record holds"}},
      {"UPDATE payment_history SET child_name = 'SOMEONE', entry_date = NULL",
       {" (LEFT EARLY): child_name, entry_date" + changed}},
      {"UPDATE provider SET provider_name = 'X'; UPDATE invoice_notes SET line1 = 'X'",
       {": provider_name" + changed, ": line1" + changed}},
      {"UPDATE attendance SET time_out = '23:59', not_on_list = false WHERE time_out <> ''",
       {" (AMY SMITH): time_out, not_on_list" + changed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    database_->query(
        "TRUNCATE child, payment, payment_history, provider, invoice_notes, attendance");
    ASSERT_EQ(db({"copy-in"}).code, 0);
    database_->query(c.edit);
    const Outcome checked = run({"check", "--database", database_->conninfo()});
    // The folder's own bad rate (BEN's) is a problem whatever the columns.
    EXPECT_EQ(checked.code, 1) << checked.out << checked.err;
    std::size_t problems = 0;
    for (std::size_t at = checked.out.find("database table "); at != std::string::npos;
         at = checked.out.find("database table ", at + 1))
      ++problems;
    EXPECT_EQ(problems, c.lines.size()) << checked.out;
    for (const std::string& line : c.lines)
      EXPECT_NE(checked.out.find(line), std::string::npos) << line << "\n" << checked.out;
  }
}

// The comparison reads each table a piece of rows at a time: a row edited in the last piece,
// a payment row that no slot holds and the slot's row it took the place of are found
// whatever the size of a piece, in the same order.
TEST_F(DbCommandTest, CheckFindsTheSameProblemsWhateverThePieceSize) {
  writeWholeFolder();
  ASSERT_EQ(db({"init"}).code, 0);
  ASSERT_EQ(db({"copy-in"}).code, 0);
  database_->query(
      "UPDATE child SET room = 'ROOM 9' WHERE child_id = (SELECT max(child_id) FROM child);"
      "UPDATE payment SET slot = 9 WHERE slot = 2;"
      "UPDATE attendance SET not_on_list = NOT not_on_list "
      "WHERE record_order = (SELECT max(record_order) FROM attendance)");
  auto connection = store::PgConnection::Open(database_->conninfo());
  ASSERT_TRUE(connection);
  const auto whole = store::CheckTypedColumns(*connection);
  ASSERT_TRUE(whole) << whole.message();
  const std::string changed = " changed by hand: the record's bytes hold another value";
  ASSERT_EQ(whole->size(), 4u);
  EXPECT_NE(whole->at(0).find(": room" + changed), std::string::npos) << whole->at(0);
  EXPECT_NE(whole->at(1).find(" slot 2 (AMY SMITH): no row for what its record holds"),
            std::string::npos)
      << whole->at(1);
  EXPECT_NE(whole->at(2).find(" slot 9 (AMY SMITH): a row that no record holds"), std::string::npos)
      << whole->at(2);
  EXPECT_NE(whole->at(3).find(": not_on_list" + changed), std::string::npos) << whole->at(3);
  for (const std::size_t pieceRows : {1u, 2u}) {
    SCOPED_TRACE(pieceRows);
    const auto inPieces = store::CheckTypedColumns(*connection, pieceRows);
    ASSERT_TRUE(inPieces) << inPieces.message();
    EXPECT_EQ(*inPieces, *whole);
  }
}

// A real number changed by less than the digits a session may be set to write is still
// found: the comparison does not trust a rounded text.
TEST_F(DbCommandTest, CheckFindsARealChangedBelowTheDigitsTheSessionWrites) {
  writeWholeFolder();
  ASSERT_EQ(db({"init"}).code, 0);
  ASSERT_EQ(db({"copy-in"}).code, 0);
  database_->query("UPDATE payment_history SET monday = (monday::float8 * (1 + 3e-7))::real");
  auto connection = store::PgConnection::Open(database_->conninfo());
  ASSERT_TRUE(connection);
  ASSERT_TRUE(connection->run("SET extra_float_digits = 0").ok());
  const auto checked = store::CheckTypedColumns(*connection);
  ASSERT_TRUE(checked) << checked.message();
  ASSERT_EQ(checked->size(), 1u);
  EXPECT_NE(checked->at(0).find("(LEFT EARLY): monday changed by hand"), std::string::npos)
      << checked->at(0);
}

// message is the start of what the command prints to stderr, not the whole, because the rest may
// be a path or the database library's own words.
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
