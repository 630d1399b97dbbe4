// xfer4 on the attendance file: the visits exported, checked, in the month's sheet, and
// removed with the child they belong to.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/door_lock.h"
#include "records/attendance_file.h"
#include "tests/support/pdf_lines.h"
#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {
namespace {

// A day of September 1996, with the time as minutes since midnight: 16:40 is 1000.
records::Moment At(int day, int hour, int minute) {
  return {{1996, 9, day}, hour * 60 + minute};
}

// Each test starts from three visits made of five records, because a sign-out or a correction
// appends a record with the visit's new state. Tests that count records or reach into the bytes
// depend on this order: Amy in, Amy out, Ben in, Ben corrected, Amy in.
class AttendanceXferTest : public XferTest {
 protected:
  AttendanceXferTest() {
    writeFolder({Child("AMY SMITH"), Child("BEN JONES")});
    records::AttendanceFile door(dir());
    auto amy = records::SignIn(door, "AMY SMITH", At(16, 8, 5), "JANE SMITH", false);
    // The last argument marks the collector as not on the list, which the export shows as
    // notOnList.
    EXPECT_TRUE(records::SignOut(door, amy->id, At(16, 16, 40), "Uncle Joe", true).ok());
    // The name looks like a spreadsheet formula, to see how each export format writes it.
    auto ben = records::SignIn(door, "BEN JONES", At(17, 22, 0), "=1+2", false);
    // The corrected visit runs over midnight, from 21:30 to 06:00, which makes 8.50 hours.
    EXPECT_TRUE(records::CorrectTimes(door, ben->id, At(17, 21, 30), At(18, 6, 0)).ok());
    EXPECT_TRUE(records::SignIn(door, "AMY SMITH", At(18, 8, 0), "JANE SMITH", false).ok());
  }
};

TEST_F(AttendanceXferTest, ExportGivesOneRowPerVisitWithinTheDates) {
  const Outcome all = run({"export", "attendance"});
  ASSERT_EQ(all.code, 0) << all.err;
  const auto rows = ParseCsv(all.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"childName", "date", "timeIn", "dateOut", "timeOut",
                                               "hours", "broughtBy", "collectedBy", "notOnList",
                                               "corrected", "voided", "flagged", "reason"}));
  // From 08:05 to 16:40 is 515 minutes, or 8.58 hours.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"AMY SMITH", "1996-09-16", "08:05", "1996-09-16",
                                               "16:40", "8.58", "JANE SMITH", "Uncle Joe", "yes",
                                               "no", "no", "no", ""}));
  // Across midnight: the date out is the next day's.
  EXPECT_EQ(rows[2],
            (std::vector<std::string>{"BEN JONES", "1996-09-17", "21:30", "1996-09-18", "06:00",
                                      "8.50", "'=1+2", "", "no", "yes", "no", "no", ""}));
  // An open visit has no date out, time out or hours, and the cells stay empty.
  EXPECT_EQ(rows[3], (std::vector<std::string>{"AMY SMITH", "1996-09-18", "08:00", "", "", "",
                                               "JANE SMITH", "", "no", "no", "no", "no", ""}));

  // Both dates are included and apply to the day a visit begins: Ben's visit of 09/17 is in
  // although it ends on 09/18. That leaves the header and one row.
  const Outcome some = run({"export", "attendance", "--from", "09/17/1996", "--to", "09/17/1996"});
  EXPECT_EQ(ParseCsv(some.out).size(), 2u);
  const Outcome json = run({"export", "attendance", "--json", "--from", "09/16/1996"});
  // In JSON the hours are a number, or null while the visit is open. The name =1+2 stands as it
  // was entered; only the CSV puts an apostrophe before it.
  EXPECT_EQ(json.out,
            "[\n  {\"childName\": \"AMY SMITH\", \"date\": \"1996-09-16\", \"timeIn\": \"08:05\", "
            "\"dateOut\": \"1996-09-16\", \"timeOut\": \"16:40\", \"hours\": 8.58, \"broughtBy\": "
            "\"JANE SMITH\", "
            "\"collectedBy\": \"Uncle Joe\", \"notOnList\": true, \"corrected\": false, "
            "\"voided\": false, \"flagged\": false, \"reason\": \"\"},\n"
            "  {\"childName\": \"BEN JONES\", \"date\": \"1996-09-17\", \"timeIn\": \"21:30\", "
            "\"dateOut\": \"1996-09-18\", \"timeOut\": \"06:00\", \"hours\": 8.50, \"broughtBy\": "
            "\"=1+2\", "
            "\"collectedBy\": \"\", \"notOnList\": false, \"corrected\": true, "
            "\"voided\": false, \"flagged\": false, \"reason\": \"\"},\n"
            "  {\"childName\": \"AMY SMITH\", \"date\": \"1996-09-18\", \"timeIn\": \"08:00\", "
            "\"dateOut\": \"\", \"timeOut\": \"\", \"hours\": null, \"broughtBy\": \"JANE SMITH\", "
            "\"collectedBy\": \"\", \"notOnList\": false, \"corrected\": false, "
            "\"voided\": false, \"flagged\": false, \"reason\": \"\"}\n]\n");
  EXPECT_EQ(run({"export", "attendance", "--from", "02/30/1996"}).code, 2);
  // The dates belong to the attendance export; with children they are a usage error.
  EXPECT_EQ(run({"export", "children", "--from", "09/01/1996"}).code, 2);
}

TEST_F(AttendanceXferTest, TheMonthSheetShowsTheSameVisitsAndTheTotal) {
  const Outcome sheet = run({"attendance-sheet", "09/1996", "--child", "amy smith"});
  ASSERT_EQ(sheet.code, 0) << sheet.err;
  EXPECT_NE(sheet.out.find("ATTENDANCE SHEET"), std::string::npos) << sheet.out;
  // The star stands on the visit whose collector was marked as not on the list.
  EXPECT_NE(sheet.out.find("09/16 08:05 16:40        8.58 *  JANE SMITH             Uncle Joe\n"),
            std::string::npos)
      << sheet.out;
  EXPECT_NE(sheet.out.find("09/18 08:00 here                 JANE SMITH\n"), std::string::npos);
  // The open visit of 09/18 adds nothing to the total, which is the 8.58 hours of 09/16 alone.
  EXPECT_NE(sheet.out.find("Total hours for the month: 8.58"), std::string::npos);
  EXPECT_EQ(sheet.out.find("BEN JONES"), std::string::npos);
  // The month must be real and the year have four digits, with no sign, blank or further text
  // around them. A month of one digit is accepted, as the last check shows.
  for (const char* month : {"13/1996", "09/1996x", "9/1996/3", " 9/1996", "+9/1996", "09/96"})
    EXPECT_EQ(run({"attendance-sheet", month}).code, 2) << month;
  EXPECT_EQ(run({"attendance-sheet", "9/1996"}).code, 0);
}

// A year's file is read a piece at a time: visits whose last states lie scattered over more
// pieces than are held at once still come out each in its last state, in the order opened.
TEST_F(AttendanceXferTest, ExportFindsEveryLastStateInALargeFileWhereverItLies) {
  constexpr std::uint32_t kVisits = 70000;
  std::vector<std::uint32_t> closing(kVisits);
  for (std::uint32_t k = 0; k < kVisits; ++k) closing[k] = k;
  // The fixed seed gives the same order on each run, so a failure can be repeated.
  std::shuffle(closing.begin(), closing.end(), std::mt19937(7));
  std::string bytes;
  // Packs a visit's state into the record layout of the file and appends its bytes to the string.
  // The id ties a closing record to its opening one.
  const auto append = [&](const records::Visit& v, std::uint32_t id) {
    const records::AttendanceBytes r = records::AttendanceRecordOf(v, id);
    bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
  };
  records::Visit v;
  v.childName = "AMY SMITH";
  v.in = At(16, 8, 0);
  // All 70000 visits are opened first, in the order of their ids; their closing records follow in
  // shuffled order. The file so holds 140000 records, and a visit's two states can lie far apart.
  for (std::uint32_t k = 0; k < kVisits; ++k) append(v, k);
  v.out = At(16, 17, 0);
  for (const std::uint32_t id : closing) {
    // The collector's name carries the id, so a row shows which visit its last state was taken
    // from.
    v.collectedBy = "C" + std::to_string(id);
    append(v, id);
  }
  // Replaces the five records the fixture wrote.
  writeFile(records::kAttendanceFileName, bytes);
  const Outcome r = run({"export", "attendance"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = ParseCsv(r.out);
  ASSERT_EQ(rows.size(), kVisits + 1);
  // Row k + 1 follows the header and column 7 is collectedBy. The first wrong row ends the test,
  // which spares thousands of messages with the same cause.
  for (std::uint32_t k = 0; k < kVisits; ++k)
    if (rows[k + 1][7] != "C" + std::to_string(k))
      FAIL() << "row " << k + 1 << ": " << rows[k + 1][7];
}

// A visit is on the sheet of the month its last state begins in: one corrected into
// another month moves to that month's sheet.
TEST_F(AttendanceXferTest, AVisitCorrectedIntoAnotherMonthMovesToItsSheet) {
  records::AttendanceFile door(dir());
  // Copied out of the reading, which is a temporary and gone at the end of this statement. The
  // last visit is the one opened last.
  const auto amy = door.read()->visits.back();  // Amy's of 09/18, still here
  // No time out is given, so the visit stays open and the October sheet still shows it as here.
  ASSERT_TRUE(records::CorrectTimes(door, amy.id, {{1996, 10, 1}, 8 * 60}, std::nullopt).ok());
  const Outcome september = run({"attendance-sheet", "09/1996", "--child", "amy smith"});
  EXPECT_EQ(september.out.find("09/18"), std::string::npos) << september.out;
  EXPECT_NE(september.out.find("09/16 08:05"), std::string::npos) << september.out;
  const Outcome october = run({"attendance-sheet", "10/1996"});
  ASSERT_EQ(october.code, 0) << october.err;
  // The c marks the corrected visit.
  EXPECT_NE(october.out.find("10/01 08:00 here              c  JANE SMITH"), std::string::npos)
      << october.out;
  EXPECT_EQ(october.out.find("BEN JONES"), std::string::npos) << october.out;
}

// The visits are kept under the child's name, so a child archived and one of the same name
// enrolled later share them: the month's sheet for that name is made once.
TEST_F(AttendanceXferTest, TwoChildrenOfOneNameHaveOneSheet) {
  ASSERT_EQ(run({"archive", "--child", "AMY SMITH", "--no-backup"}).code, 0);
  writeFile("amy.csv", "childName\r\nAMY SMITH\r\n");
  // The new child has the name of the archived one, which the import is told to allow.
  const Outcome imported =
      run({"import", "children", "amy.csv", "--allow-same-name", "--no-backup"});
  ASSERT_EQ(imported.code, 0) << imported.err;
  // Without a name the command makes a sheet each for Amy and Ben, with one only Amy's. In both
  // cases her total may appear just once, though two children have her name.
  for (const bool named : {false, true}) {
    std::vector<std::string_view> args = {"attendance-sheet", "09/1996"};
    if (named) args.insert(args.end(), {"--child", "amy smith"});
    const Outcome sheet = run(args);
    ASSERT_EQ(sheet.code, 0) << sheet.err;
    const auto count = [&](std::string_view text) {
      std::size_t n = 0;
      for (auto at = sheet.out.find(text); at != std::string::npos;
           at = sheet.out.find(text, at + 1))
        ++n;
      return n;
    };
    // Ben's total is 8.50, so this text counts Amy's sheets alone.
    EXPECT_EQ(count("Total hours for the month: 8.58"), 1u) << sheet.out;
    EXPECT_EQ(count("ATTENDANCE SHEET"), named ? 1u : 2u) << sheet.out;
  }
}

// The sheet's PDF reads back as the job sent to the printer, page for page and line for line.
TEST_F(AttendanceXferTest, TheSheetsPdfReadsBackAsThePrintedJob) {
  // Sends the print job to a file in the folder, where the test can read it.
  writeFile("Printer.400", "file printed.prn\n");
  for (const char* which : {"--child", ""}) {
    SCOPED_TRACE(which);
    // Each pass must read its own job and not that of the pass before.
    std::filesystem::remove(dir() / "printed.prn");
    std::vector<std::string_view> args = {"attendance-sheet", "09/1996", "--pdf", "sheet.pdf",
                                          "--print"};
    // The empty string stands for a run without --child: its first character is the terminating
    // zero, so nothing is added.
    if (*which) args.insert(args.end(), {which, "amy smith"});
    const Outcome r = run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto printed = testing_support::PrintedJobLines(readFile("printed.prn"));
    EXPECT_EQ(testing_support::ReadBack(dir() / "sheet.pdf"), printed);
    // One page for Amy alone, two when Ben's sheet is made as well.
    EXPECT_EQ(printed.size(), *which ? 1u : 2u);
  }
}

TEST_F(AttendanceXferTest, CheckNamesAVisitThatCannotBeReadAndACutRecord) {
  EXPECT_EQ(run({"check"}).code, 0) << run({"check"}).out;
  std::string bytes = readFile(records::kAttendanceFileName);
  bytes[records::kAttendanceRecordSize + 27] = 'x';  // the second record's date in
  // Seven bytes more than whole records, so the size is reported besides the record that cannot be
  // read.
  writeFile(records::kAttendanceFileName, bytes + "partial");
  const Outcome check = run({"check"});
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("BRELOATT.400: record 2: not a visit"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("BRELOATT.400: size"), std::string::npos) << check.out;
}

// The index a door writes before the day's first change is no visit and no fault; one whose
// values cannot hold is named like any record that cannot be read.
TEST_F(AttendanceXferTest, CheckAndExportReadTheDoorsIndexRecords) {
  records::AttendanceFile door(dir());
  // Asking for the day's recent visits and then signing Ben in adds two records to the five: the
  // index and his visit.
  ASSERT_TRUE(door.recent({1996, 9, 19}).ok());
  ASSERT_TRUE(records::SignIn(door, "BEN JONES", At(19, 8, 0), "TOM JONES", false).ok());
  std::string bytes = readFile(records::kAttendanceFileName);
  ASSERT_EQ(bytes.size(), 7 * records::kAttendanceRecordSize);  // five, the index, Ben's
  EXPECT_EQ(run({"check"}).code, 0) << run({"check"}).out;
  // The header and four visits. The index record gives no row.
  EXPECT_EQ(ParseCsv(run({"export", "attendance"}).out).size(), 5u);
  // Five records come before it, so this is a byte of the sixth, the index. Check counts records
  // from 1 and names it record 6.
  bytes[5 * records::kAttendanceRecordSize + 108] = 99;  // lists more than an index holds
  writeFile(records::kAttendanceFileName, bytes);
  const Outcome check = run({"check"});
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("BRELOATT.400: record 6: not a visit"), std::string::npos) << check.out;
}

TEST_F(AttendanceXferTest, DeleteRemovesTheChildsVisitsAndArchiveKeepsThem) {
  ASSERT_EQ(run({"archive", "--child", "BEN JONES", "--no-backup"}).code, 0);
  // Ben's visits stay in the export although he is now in the archive: the header and three rows.
  EXPECT_EQ(ParseCsv(run({"export", "attendance"}).out).size(), 4u);
  const Outcome gone = run({"delete", "--child", "amy smith", "--yes", "--no-backup"});
  ASSERT_EQ(gone.code, 0) << gone.err;
  // Visits are counted here, not records: Amy's two visits take up three records.
  EXPECT_NE(gone.out.find("delete 2 visits of AMY SMITH from the attendance file"),
            std::string::npos)
      << gone.out;
  const auto rows = ParseCsv(run({"export", "attendance"}).out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], "BEN JONES");
  EXPECT_EQ(rows[1][9], "yes");
  // Ben's visit had two records, the sign-in and the correction. After the rewrite it has one with
  // the last state, still marked as corrected.
  EXPECT_EQ(readFile(records::kAttendanceFileName).size(), records::kAttendanceRecordSize);
}

TEST_F(AttendanceXferTest, BackupAndRestoreTakeTheVisitsAndCloseYearKeepsThem) {
  const std::string visits = readFile(records::kAttendanceFileName);
  ASSERT_EQ(run({"close-year", "1996", "--no-backup"}).code, 0);
  // Closing the year leaves the attendance file the same to the byte.
  EXPECT_EQ(readFile(records::kAttendanceFileName), visits);
  const Outcome backup = run({"backup", "saved"});
  ASSERT_EQ(backup.code, 0) << backup.err;
  const std::string folder = "saved/BRELO-19970301-093000";
  EXPECT_EQ(readFile(folder + "/BRELOATT.400"), visits);
  records::AttendanceFile door(dir());
  // Changes the file after the backup, so that the restore has something to undo. The
  // AttendanceFile object does not keep the folder from being restored, even though it is still in
  // scope.
  ASSERT_TRUE(records::SignIn(door, "BEN JONES", At(19, 8, 0), "TOM", false).ok());
  clock = platform::FixedClock({1997, 3, 2, 9, 30, 0});
  const Outcome restored = run({"restore", folder, "--no-backup"});
  ASSERT_EQ(restored.code, 0) << restored.err;
  EXPECT_EQ(readFile(records::kAttendanceFileName), visits);
}

TEST_F(AttendanceXferTest, AWritingCommandIsRefusedWhileTheDoorIsOpen) {
  const std::string before = readFile("BRELOINF.400");
  {
    // Shared for this block only. The same archive command is refused inside it and succeeds after
    // it, which shows that the open door was the only obstacle.
    const auto door = platform::DoorLock::Share(dir(), "door", records::kDoorPrograms);
    ASSERT_TRUE(door.ok());
    const Outcome refused = run({"archive", "--child", "BEN JONES", "--no-backup"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("at the door"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile("BRELOINF.400"), before);
    EXPECT_EQ(run({"export", "attendance"}).code, 0);  // reading goes on
  }
  EXPECT_EQ(run({"archive", "--child", "BEN JONES", "--no-backup"}).code, 0);
}

}  // namespace
}  // namespace xfer_test
