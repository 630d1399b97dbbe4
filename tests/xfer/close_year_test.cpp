/*
 * Checks how payment entries of finished years leave the child records for the payment history,
 * first with CloseYear on records in memory and then with the close-year command on a folder.
 * FullChild supplies the numbers: 30 entries of 1995 and 23 of 1996. The folder has one such child
 * in the child file and one in the archive, so 60 entries move, 46 stay and 106 exist in all.
 * Statements and exports are counted before and after, as a payment must be seen exactly once
 * wherever it is stored. The crash test replays the same change with a failing rename.
 */
#include "xfer/operations/close_year.h"

#include "platform/replace_together.h"
#include "records/data_files.h"
#include "records/payment_history.h"
#include "records/real48.h"
#include "tests/xfer/writing_fixture.h"
#include "xfer/base/xfer.h"

namespace xfer_test {
namespace {

namespace c = records::child;

// Months and days only run in circles, and the year alone depends on the week: week 0 gives "Jan
// 1, 1995" and week 30 gives "Jul 3, 1996". The day stays at 28 or below, so each date exists, and
// no month and day pair repeats within 53 weeks.
std::string EntryDateOf(int week) {
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return std::string(kMonths[week % 12]) + " " + std::to_string(1 + week % 28) + ", " +
         (week < 30 ? "1995" : "1996");
}

// A child billed weekly for 53 weeks: 30 entries of 1995, then 23 of 1996, each paying
// its week's number in dollars.
records::ChildRecord FullChild(std::string_view name) {
  records::ChildRecord child = FormChild(name);
  // A balance other than zero, so that the test can see that closing a year leaves it alone.
  child.setBalanceOwed(42.5L);
  // This fills all 53 slots. The amounts run from 1 to 53 without a repeat, so an entry that
  // landed in the wrong slot shows.
  for (int week = 0; week < 53; ++week)
    AddPayment(child, {EntryDateOf(week), "01011995", "01071995", week + 1.0L, 0});
  return child;
}

TEST(CloseYear, KeepsTheOpenYearInFrontWithItsSumAndMovesTheRest) {
  std::vector<records::ChildRecord> children{FullChild("AMY SMITH")};
  // CloseYear changes the records in place, so the copy has to be made first.
  const records::ChildRecord before = children[0];
  const xfer::YearClose closed = xfer::CloseYear(children, 1995);

  ASSERT_EQ(closed.moved.size(), 30u);
  EXPECT_TRUE(closed.problems.empty());
  const records::ChildRecord& after = children[0];
  EXPECT_EQ(after.paymentCount(), 23);
  long double kept = 0;
  for (int k = 1; k <= 23; ++k) {
    // The open year moves to the front in its old order: slot 31 becomes slot 1, and slot 53
    // becomes slot 23.
    const auto was = before.slot(30 + k), is = after.slot(k);
    EXPECT_TRUE(std::equal(was.begin(), was.end(), is.begin())) << "slot " << k;
    // Slot 1 now holds 31 dollars and slot 23 holds 53, so the sum comes to 966. These are small
    // whole numbers, which long double holds exactly.
    kept += 31 + k - 1;
  }
  // The slots behind the kept entries must be free again, or an entry would still stand in the
  // record after its move.
  for (int k = 24; k <= 53; ++k) EXPECT_TRUE(after.slotFree(k)) << "slot " << k;
  EXPECT_EQ(after.paidYearToDate(), kept);
  EXPECT_EQ(after.balanceOwed(), before.balanceOwed());
  for (int k = 1; k <= 30; ++k) {
    // Slots count from 1 and the vector from 0.
    const auto& h = closed.moved[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(h.childName(), before.get(c::childName));
    const auto was = before.slot(k);
    EXPECT_TRUE(std::equal(was.begin(), was.end(), h.entry().begin())) << "entry " << k;
  }
}

// Two of the four have nothing to move: one has no payment, and the other has one of 1997, after
// the year closed. The other two cannot be read, one for a count of 60 and one for a date without
// a year.
TEST(CloseYear, RecordsWithNothingToMoveOrThatCannotBeReadKeepEveryByte) {
  records::ChildRecord fresh = Child("NEW CHILD");
  records::ChildRecord open = Child("OPEN YEAR");
  AddPayment(open, {"Jan 3, 1997", "", "", 10, 0});
  records::ChildRecord badCount = FullChild("BAD COUNT");
  badCount.setPaymentCount(60);
  records::ChildRecord badDate = Child("BAD DATE");
  AddPayment(badDate, {"sometime", "", "", 10, 0});
  std::vector<records::ChildRecord> children{fresh, open, badCount, badDate};
  const auto before = children;
  const xfer::YearClose closed = xfer::CloseYear(children, 1996);
  EXPECT_TRUE(closed.moved.empty());
  EXPECT_EQ(children, before);
  // Only the unreadable records are problems, reported in the order of the children.
  ASSERT_EQ(closed.problems.size(), 2u);
  EXPECT_NE(closed.problems[0].find("payment count 60"), std::string::npos);
  EXPECT_NE(closed.problems[1].find("\"sometime\""), std::string::npos);
}

class CloseYearCommandTest : public XferTest {
 protected:
  void SetUp() override {
    records::ChildRecord left = FullChild("ZOE LEFT");
    provider.setCut(records::provider::licenseNumber, "");
    writeFolder({FullChild("AMY SMITH"), FormChild("BOB NOPAY")});
    writeFile("BRELOARC.400", Bytes(left));
  }
  // Statement lines that list a payment, per year.
  std::size_t statementPayments(std::string_view year, bool archive = false) {
    // Counts the entry dates by their ending, such as ", 1995". A total line reading "in 1995" has
    // no comma and is not counted.
    const Outcome r = archive ? run({"statement", year, "--archive"}) : run({"statement", year});
    EXPECT_EQ(r.code, 0) << r.err;
    std::size_t n = 0;
    // The search goes on one character past the last match, or it would find the same place again.
    for (std::size_t at = r.out.find(", " + std::string(year)); at != std::string::npos;
         at = r.out.find(", " + std::string(year), at + 1))
      ++n;
    return n;
  }
  std::size_t exportedPayments() {
    const Outcome r = run({"export", "payments", "--archive"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The first row of the CSV holds the column names and is no payment.
    return ParseCsv(r.out).size() - 1;
  }
};

TEST_F(CloseYearCommandTest, MovesOutOfBothFilesAndTheClosedYearStaysWhole) {
  // These two are the state before the close: 30 entries of 1995 for each of the two children, and
  // all 53 of both in the export.
  ASSERT_EQ(statementPayments("1995"), 60u);
  ASSERT_EQ(exportedPayments(), 106u);
  const Outcome r = run({"close-year", "1995", "--no-backup"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("AMY SMITH: 30 payment entries of 1995 and before to the payment history, "
                       "23 stay"),
            std::string::npos);
  EXPECT_NE(r.out.find("archived child ZOE LEFT: 30"), std::string::npos);
  EXPECT_EQ(readFile("BRELOPAY.400").size(), 60 * records::kHistoryRecordSize);

  EXPECT_EQ(statementPayments("1995"), 60u);  // the archived child's as well
  EXPECT_EQ(statementPayments("1995", true), 60u);
  // The 23 entries that each child keeps must still be found in the records.
  EXPECT_EQ(statementPayments("1996"), 46u);
  EXPECT_EQ(exportedPayments(), 106u);
  const Outcome check = run({"check"});
  EXPECT_EQ(check.code, 0) << check.out;
  // BOB NOPAY makes the third child. The 106 payments are those in the records and those in the
  // history together.
  EXPECT_NE(check.out.find("Read 3 children and 106 payments."), std::string::npos) << check.out;

  // A second close of the same year finds nothing more to move.
  const auto after = snapshot();
  const Outcome again = run({"close-year", "1995", "--no-backup"});
  EXPECT_EQ(again.code, 0);
  EXPECT_NE(again.out.find("Nothing to change."), std::string::npos);
  EXPECT_EQ(snapshot(), after);
}

TEST_F(CloseYearCommandTest, DryRunChangesNoByteAndTheBackupComesFirst) {
  // Serves both halves: the dry run must leave these bytes, and the real run's backup must then
  // hold them.
  const auto before = snapshot();
  const Outcome dry = run({"close-year", "1995", "--dry-run"});
  EXPECT_EQ(DataFiles(snapshot()), before);
  EXPECT_EQ(dry.code, 0) << dry.err;
  EXPECT_NE(dry.out.find("Dry run, nothing was changed."), std::string::npos);
  EXPECT_NE(dry.out.find("60 payment entries in all to BRELOPAY.400"), std::string::npos);

  // Without --no-backup the command copies the files first, so the backup shows the folder from
  // before the close.
  const Outcome real = run({"close-year", "1995"});
  ASSERT_EQ(real.code, 0) << real.err;
  EXPECT_NE(real.out.find("Backup of the data files before the change: " +
                          (dir() / "BACKUPS" / "BRELO-19970301-093000").string()),
            std::string::npos);
  for (const auto& [name, bytes] : before)
    EXPECT_EQ(readFile("BACKUPS/BRELO-19970301-093000/" + name), bytes) << name;
}

// Whatever rename a crash stops at, the next start sees every payment once: the old files
// or the new ones, never a mix.
TEST_F(CloseYearCommandTest, ACrashAtAnyRenameLosesAndDoublesNoPayment) {
  const auto before = snapshot();
  // A complete close gives the target bytes; each round below goes back to the start and replaces
  // the files with them.
  ASSERT_EQ(run({"close-year", "1995", "--no-backup"}).code, 0);
  const auto closed = snapshot();
  std::vector<platform::FileChange> changes;
  for (const char* name : {"BRELOINF.400", "BRELOARC.400", "BRELOPAY.400"})
    changes.push_back(
        {dir() / name, std::vector<std::uint8_t>(closed.at(name).begin(), closed.at(name).end())});
  // Three files are replaced, so the crash is tried at each of the first three renames.
  for (int crash = 1; crash <= 3; ++crash) {
    // Before the close there was no history file, and writing the earlier files back does not
    // remove the one from the last round.
    std::filesystem::remove(dir() / "BRELOPAY.400");
    for (const auto& [name, bytes] : before) writeFile(name, bytes);
    int renames = 0;
    // Stands in for the system's rename: the chosen call returns an error number and does nothing,
    // while the others really rename.
    const platform::ChangeSteps steps{[&](const auto& from, const auto& to) {
      if (++renames == crash) return EIO;
      return platform::SystemSteps().rename(from, to);
    }};
    // Pending means that the change is not complete but can still be finished from what lies in
    // the folder.
    EXPECT_EQ(platform::ReplaceTogether(dir(), changes, records::kFolderPrograms, steps).state,
              platform::ChangeOutcome::Pending);
    // The next start of either program (here xfer4's export) finishes the change first.
    EXPECT_EQ(*platform::FinishInterruptedChange(dir(), records::kDataFolderFiles,
                                                 records::kRemovableFiles,
                                                 records::kFolderPrograms.staged),
              platform::Recovery::Finished);
    EXPECT_EQ(exportedPayments(), 106u) << "crash at rename " << crash;
    // The full snapshot is compared, so a file left over from the interrupted change fails here
    // too.
    EXPECT_EQ(snapshot(), closed) << "crash at rename " << crash;
  }
}

// The clock says March 1, 1997: 1996 is over, 1997 and later are not.
TEST_F(CloseYearCommandTest, AYearNotEndedIsClosedOnlyWithForceAndAWarning) {
  const auto before = snapshot();
  // The running year and a later one are both refused, and the refusal touches no file.
  for (const char* year : {"1997", "1998"}) {
    const Outcome r = run({"close-year", year, "--no-backup"});
    EXPECT_EQ(r.code, 1) << year;
    EXPECT_NE(r.err.find(std::string(year) + " has not ended yet (today is Mar 1, 1997)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("--force"), std::string::npos);
    EXPECT_EQ(snapshot(), before) << year;
  }
  const Outcome forced = run({"close-year", "1997", "--force", "--no-backup"});
  ASSERT_EQ(forced.code, 0) << forced.err;
  EXPECT_NE(forced.err.find("warning: 1997 has not ended yet"), std::string::npos);
  // Closing 1997 takes the years before it along, so all 53 entries of both children go.
  EXPECT_EQ(readFile("BRELOPAY.400").size(), 106 * records::kHistoryRecordSize);
  // 1996 is over, so no warning is due even without --force; the forced close left it nothing to
  // move.
  EXPECT_EQ(run({"close-year", "1996", "--no-backup"}).err, "");
}

// The history ties an entry to its child by name: entries under a name that no child has
// are in no statement, which check says, and two children of one name each get them.
TEST_F(CloseYearCommandTest, HistoryNamesThatNoChildOrTwoChildrenHaveAreReported) {
  // The history now holds 30 entries for each of AMY SMITH and ZOE LEFT.
  ASSERT_EQ(run({"close-year", "1995", "--no-backup"}).code, 0);
  records::ChildRecord renamed = FullChild("AMY JONES");  // renamed behind the history's back
  // Only the child file is replaced. The history still says AMY SMITH, and no child has that name
  // any more.
  writeChildren({renamed, FormChild("BOB NOPAY")});
  const Outcome check = run({"check"});
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("BRELOPAY.400: AMY SMITH: 30 entries under a name that no child of "
                           "the child file or the archive has"),
            std::string::npos)
      << check.out;

  // ZOE LEFT is in the archive already, so the name now stands for two children, one in each file.
  writeChildren({FullChild("ZOE LEFT"), FormChild("BOB NOPAY")});
  const Outcome shared = run({"check"});
  EXPECT_NE(shared.out.find("BRELOPAY.400: ZOE LEFT: 30 entries under a name that 2 children "
                            "have, so the statement of each shows them"),
            std::string::npos)
      << shared.out;
  const Outcome statement = run({"statement", "1995", "--child", "zoe left"});
  // An ambiguous name is only a warning: the statement is still written.
  EXPECT_EQ(statement.code, 0);
  EXPECT_NE(statement.err.find("warning: 2 children are named \"ZOE LEFT\"; the payment "
                               "history cannot tell them apart"),
            std::string::npos)
      << statement.err;
}

TEST_F(CloseYearCommandTest, TheYearMustBeFourDigits) {
  // No year, two digits and one year too many all get the same message and the usage code 2.
  for (auto args : {std::vector<std::string_view>{"close-year"},
                    {"close-year", "95"},
                    {"close-year", "1995", "1996"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(xfer::RunXfer(args, xfer::Console{out, err, clock, dir()}), 2);
    EXPECT_NE(err.str().find("four digits"), std::string::npos);
  }
}

}  // namespace
}  // namespace xfer_test
