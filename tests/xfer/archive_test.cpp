/*
 * Runs the archive, unarchive, delete and restore commands in a test folder and compares the data
 * files byte for byte with the records that should be there. The fixture writes three children
 * before each test; two carry an end date and a payment, so one cut-off date can split them.
 * Commands that need an answer go through a helper that feeds the input stream. Exit code 0 means
 * done, 1 refused and 2 a wrong command line. Where nothing may change, a snapshot taken before
 * the command is compared with one taken after.
 */
#include <sstream>

#include "platform/instance_lock.h"
#include "records/data_files.h"
#include "records/payment_history.h"
#include "tests/xfer/writing_fixture.h"
#include "xfer/base/xfer.h"

namespace xfer_test {
namespace {

namespace c = records::child;

// The single payment of 80 is what the later checks count on: it gives the 80.00 on the 1996
// statement and the one history entry for each child built here when the year is closed.
records::ChildRecord Ended(std::string_view name, std::string_view endDigits) {
  records::ChildRecord child = FormChild(name);
  SetDigits(child, c::endDate, endDigits);
  AddPayment(child, {"Mar 1, 1996", "03011996", "03071996", 80, 0});
  return child;
}

class ArchiveTest : public XferTest {
 protected:
  void SetUp() override {
    provider.setCut(records::provider::licenseNumber, "");
    // Written in name order, so the expected child file is the plain concatenation of the records,
    // with Bob as record 2.
    writeFolder({amy, bob, zoe});
  }
  // Gives the command an input stream to read its answer from. The three streams are locals passed
  // by reference or pointer, so their text is copied into the result before they go.
  Outcome answered(std::initializer_list<std::string_view> args, std::string answer) const {
    std::ostringstream out, err;
    std::istringstream in(answer);
    Outcome r;
    r.code = xfer::RunXfer(std::vector<std::string_view>(args),
                           xfer::Console{out, err, clock, dir(), &in});
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  // The end dates lie on either side of 07/01/1996: that cut-off takes Amy alone, while 12/31/1996
  // takes Zoe as well. Bob is taken by neither.
  records::ChildRecord amy = Ended("AMY LEFT", "06301996");
  records::ChildRecord bob = FormChild("BOB STAYS");
  records::ChildRecord zoe = Ended("ZOE LATER", "09011996");
};

TEST_F(ArchiveTest, MovesEveryByteOfTheChildrenWhoLeftAndBack) {
  const Outcome r = run({"archive", "--ended-before", "07/01/1996", "--no-backup"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("AMY LEFT (End Date 1996-06-30) to the archive BRELOARC.400"),
            std::string::npos);
  EXPECT_EQ(readFile("BRELOINF.400"), Bytes(bob) + Bytes(zoe));
  EXPECT_EQ(readFile("BRELOARC.400"), Bytes(amy));
  EXPECT_EQ(run({"check"}).code, 0);
  // The year she left was paid for: her statement is made, --archive or not.
  for (const Outcome& statement :
       {run({"statement", "1996", "--child", "amy left"}),
        run({"statement", "1996", "--child", "amy left", "--archive"})}) {
    EXPECT_EQ(statement.code, 0) << statement.err;
    EXPECT_NE(statement.out.find("AMY LEFT"), std::string::npos);
    // The 80.00 is the payment that Ended adds.
    EXPECT_NE(statement.out.find("Total paid in 1996                               80.00"),
              std::string::npos)
        << statement.out;
  }

  // Mixed case and trailing blanks still match ZOE LATER. Her record is appended behind Amy's in
  // the archive.
  ASSERT_EQ(run({"archive", "--child", "Zoe Later  ", "--no-backup"}).code, 0);
  EXPECT_EQ(readFile("BRELOARC.400"), Bytes(amy) + Bytes(zoe));
  const Outcome back = run({"unarchive", "--child", "amy left", "--no-backup"});
  ASSERT_EQ(back.code, 0) << back.err;
  EXPECT_EQ(readFile("BRELOINF.400"), Bytes(amy) + Bytes(bob));  // sorted as brelo4 sorts
  EXPECT_EQ(readFile("BRELOARC.400"), Bytes(zoe));
}

// A name typed in UTF-8 is matched in code page 437 without regard to its case there.
TEST_F(ArchiveTest, AnAccentedNameMatchesItsCapitals) {
  // The stored capital is byte 0x90 in code page 437, the typed small letter is C3 A9 in UTF-8. A
  // plain byte comparison would never match them, so the name has to be converted first and its
  // case folded afterwards.
  const records::ChildRecord jose = Ended("JOS\x90 RUIZ", "06301996");  // E acute
  writeChildren({jose, bob});
  const Outcome r = run({"archive", "--child", "Jos\xC3\xA9 Ruiz", "--no-backup"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readFile("BRELOARC.400"), Bytes(jose));
}

// The End Date must lie before the given date: a child who leaves on it stays.
TEST_F(ArchiveTest, AnEndDateOnTheGivenDateIsNotBeforeIt) {
  // Finding nobody to archive is still a success, with code 0 and the child file unchanged.
  ASSERT_EQ(run({"archive", "--ended-before", "06/30/1996", "--no-backup"}).code, 0);
  EXPECT_EQ(readFile("BRELOINF.400"), Bytes(amy) + Bytes(bob) + Bytes(zoe));
  ASSERT_EQ(run({"archive", "--ended-before", "07/01/1996", "--no-backup"}).code, 0);
  EXPECT_EQ(readFile("BRELOARC.400"), Bytes(amy));
}

TEST_F(ArchiveTest, NamesThatMatchNoneOrTwoAreRefused) {
  // The two names differ only in case. An exact match with the first does not win over the second,
  // so the command refuses and lists both with their record numbers.
  writeChildren({amy, bob, FormChild("Bob stays")});
  const auto before = snapshot();
  const Outcome two = run({"archive", "--child", "BOB STAYS"});
  EXPECT_EQ(two.code, 1);
  EXPECT_NE(two.err.find("matches 2 children:\n  \"BOB STAYS\" (child file, record 2)\n  \"Bob "
                         "stays\" (child file, record 3)"),
            std::string::npos)
      << two.err;
  // unarchive looks for the name in the archive, so Bob's records in the child file do not count.
  const Outcome none = run({"unarchive", "--child", "BOB STAYS"});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("no child is named \"BOB STAYS\""), std::string::npos) << none.err;
  EXPECT_EQ(DataFiles(snapshot()), DataFiles(before));
  EXPECT_EQ(run({"archive"}).code, 2);
  EXPECT_EQ(run({"archive", "--ended-before", "13/01/1996"}).code, 2);
}

TEST_F(ArchiveTest, DryRunChangesNoDataFile) {
  const auto before = snapshot();
  // Only the first list names its type; the element type is deduced from it and the other lists
  // convert to it. The loop copies each one because it adds an argument.
  for (auto args : {std::vector<std::string_view>{"archive", "--ended-before", "12/31/1996"},
                    {"delete", "--child", "amy left"},
                    {"import", "children", "none.csv"}}) {
    args.push_back("--dry-run");
    // The file appears after the first snapshot was taken, so it is erased from the later one
    // before they are compared.
    if (args[0] == std::string_view("import")) writeFile("none.csv", "childName\nNEW ONE\n");
    std::ostringstream out, err;
    // Braced initializers are evaluated from left to right, so the command has run before its
    // output is read. The console has no input stream: a dry run of delete must finish without
    // asking.
    const Outcome r{xfer::RunXfer(args, xfer::Console{out, err, clock, dir()}), out.str(),
                    err.str()};
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Dry run, nothing was changed."), std::string::npos) << r.out;
    auto after = DataFiles(snapshot());
    after.erase("none.csv");
    EXPECT_EQ(after, DataFiles(before)) << args[0];
  }
}

TEST_F(ArchiveTest, DeleteAsksUnlessToldYesAndTakesTheHistoryToo) {
  // Closing the year writes one history entry each for Amy and Zoe, which the deletions below then
  // take away one by one.
  ASSERT_EQ(run({"close-year", "1996", "--no-backup"}).code, 0);
  const auto before = snapshot();
  const Outcome no = answered({"delete", "--child", "amy left"}, "n\n");
  EXPECT_EQ(no.code, 1);
  EXPECT_NE(no.out.find("Delete every record of AMY LEFT for good? The backups still hold"),
            std::string::npos);
  EXPECT_EQ(DataFiles(snapshot()), DataFiles(before));
  EXPECT_EQ(run({"delete", "--child", "amy left"}).code, 1);  // no answer is no

  const Outcome yes = answered({"delete", "--child", "amy left"}, "y\n");
  ASSERT_EQ(yes.code, 0) << yes.err;
  EXPECT_NE(yes.out.find("delete 1 entries of AMY LEFT from the payment history"),
            std::string::npos);
  EXPECT_NE(yes.out.find("still in the backups"), std::string::npos);
  EXPECT_EQ(readFile("BRELOINF.400").size(), 2 * records::kChildRecordSize);
  EXPECT_EQ(readFile("BRELOPAY.400").size(), records::kHistoryRecordSize);  // Zoe's

  ASSERT_EQ(run({"archive", "--child", "zoe later", "--no-backup"}).code, 0);
  // With --yes the command needs no answer. Zoe is only in the archive by now, so delete has to
  // find her there.
  const Outcome archived = run({"delete", "--child", "zoe later", "--yes", "--no-backup"});
  ASSERT_EQ(archived.code, 0) << archived.err;
  EXPECT_NE(archived.out.find("delete the record of ZOE LATER from the archive"),
            std::string::npos);
  EXPECT_EQ(readFile("BRELOARC.400"), "");
  EXPECT_EQ(readFile("BRELOPAY.400"), "");
}

TEST_F(ArchiveTest, RestorePutsABackupBackAfterBackingUpTheCurrentFiles) {
  const auto original = DataFiles(snapshot());
  // This run makes the backup restored below. Both Amy and Zoe move, which is why the archive
  // saved later holds two records.
  ASSERT_EQ(run({"archive", "--ended-before", "12/31/1996"}).code, 0);
  ASSERT_EQ(run({"close-year", "1996", "--no-backup"}).code, 0);
  const std::string first = "BACKUPS/BRELO-19970301-093000";
  // Backup folders are named after the clock. Moving it on a day gives the backup that restore
  // makes a name of its own, 19970302 beside 19970301.
  clock = platform::FixedClock({1997, 3, 2, 9, 30, 0});
  const Outcome r = run({"restore", first});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("BRELOARC.400 is removed: the backup has none"), std::string::npos);
  EXPECT_NE(r.out.find("BACKUPS/BRELO-19970302-093000"), std::string::npos);
  auto now = DataFiles(snapshot());
  // The first snapshot was taken before there were backups, so their entries are dropped before
  // comparing.
  std::erase_if(now, [](const auto& f) { return f.first.starts_with("BACKUPS"); });
  EXPECT_EQ(now, original);
  EXPECT_EQ(readFile("BACKUPS/BRELO-19970302-093000/BRELOARC.400").size(),
            2 * records::kChildRecordSize);
}

TEST_F(ArchiveTest, ADamagedBackupIsRefusedUnlessForced) {
  std::filesystem::create_directories(dir() / "old");
  // Cut to 100 bytes, the child file holds no whole record. The forced restore below copies it as
  // it is, still 100 bytes long.
  writeFile("old/BRELOINF.400", Bytes(bob).substr(0, 100));
  writeFile("old/CURRPRNT.400", std::string(3104, '\0'));
  writeFile("old/BRELOMNU.400", "menu\r\n");
  const auto before = snapshot();
  const Outcome refused = run({"restore", "old"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("xfer4 check finds the backup"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--force"), std::string::npos);
  EXPECT_EQ(DataFiles(snapshot()), DataFiles(before));
  const Outcome forced = run({"restore", "old", "--force", "--no-backup"});
  EXPECT_EQ(forced.code, 0) << forced.err;
  EXPECT_EQ(readFile("BRELOINF.400").size(), 100u);
  EXPECT_EQ(run({"restore", "nowhere"}).code, 1);
}

TEST_F(ArchiveTest, EveryWritingCommandRefusesWhileBrelo4HoldsTheFolder) {
  // Held until the test ends, so every command in the loop meets it.
  const auto lock =
      platform::InstanceLock::Acquire(dir(), "BRELO 4", records::kFolderPrograms.anyHolder);
  ASSERT_TRUE(lock.ok());
  // Taken with the lock already held, so anything the lock leaves in the folder is in both
  // snapshots.
  const auto before = snapshot();
  writeFile("x.csv", "childName\nX\n");
  for (auto args : {std::vector<std::string_view>{"close-year", "1996"},
                    {"import", "children", "x.csv"},
                    {"archive", "--child", "amy left"},
                    {"unarchive", "--child", "amy left"},
                    {"delete", "--child", "amy left", "--yes"},
                    {"restore", "BACKUPS"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(xfer::RunXfer(args, xfer::Console{out, err, clock, dir()}), 1) << args[0];
    EXPECT_NE(err.str().find("BRELO 4 is already running in"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Nothing was changed."), std::string::npos);
  }
  // The whole snapshot is compared, backups included: a refused command may not even leave a
  // backup behind.
  auto after = snapshot();
  after.erase("x.csv");
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace xfer_test
