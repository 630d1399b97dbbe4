// xfer4 attendance add, correct, void and open on the folder's attendance file.
#include <gtest/gtest.h>

#include "platform/door_lock.h"
#include "records/attendance_file.h"
#include "records/data_files.h"
#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {
namespace {

// A time is kept as minutes since midnight: 15:00 becomes 15 * 60 + 0 = 900. The day is one of
// February 1997.
records::Moment At(int day, int hour, int minute) {
  return {{1997, 2, day}, hour * 60 + minute};
}

// Starts each test with two children and no visits. Tests change the attendance file through the
// command or through the records functions, then look at what the file holds.
class AttendanceChangeTest : public XferTest {
 protected:
  AttendanceChangeTest() { writeFolder({Child("AMY SMITH"), Child("BEN JONES")}); }
  // Opens the file anew on each call, so it sees what the last command wrote. A failed read is
  // reported as a test failure here, so the empty list it returns cannot pass unnoticed for a file
  // without visits.
  std::vector<records::Visit> visits() const {
    records::AttendanceFile file(dir());
    auto reading = file.read();
    EXPECT_TRUE(reading) << reading.message();
    return reading ? reading->visits : std::vector<records::Visit>{};
  }
};

TEST_F(AttendanceChangeTest, APaperSheetTypedInThenCorrectedAndVoided) {
  // The name is typed in small letters, but the message gives it as the child file has it.
  const Outcome added = run({"attendance", "add", "amy smith", "02/24/1997", "--in", "08:00",
                             "--out", "16:30", "--brought", "JANE SMITH", "--collected", "BOB"});
  ASSERT_EQ(added.code, 0) << added.err;
  EXPECT_EQ(added.out, "Added the visit of AMY SMITH on 02/24/1997: 08:00-16:30.\n");
  // Without --out the visit stays open. It is the second of that day, which makes the next command
  // ambiguous.
  ASSERT_EQ(run({"attendance", "add", "AMY SMITH", "02/24/1997", "--in", "17:00"}).code, 0);

  const Outcome which =
      run({"attendance", "correct", "AMY SMITH", "02/24/1997", "--out", "15:00", "--reason", "x"});
  EXPECT_EQ(which.code, 1);
  EXPECT_EQ(
      which.err,
      "xfer4: attendance: AMY SMITH has 2 visits on 02/24/1997: say which with --visit N. Nothing "
      "was changed.\n");

  // Visit 1 cannot be opened again while visit 2 is open, so this is refused with code 1 and visit
  // 1 keeps its time out of 16:30.
  const Outcome corrected = run({"attendance", "correct", "AMY SMITH", "02/24/1997", "--visit", "1",
                                 "--open", "--reason", "Still here, signed out by mistake"});
  EXPECT_EQ(corrected.code, 1) << "the second visit is open already";
  // Only the time out is given: the time in of 08:00 and both names stay as they were, as the
  // exported row shows.
  const Outcome closed = run({"attendance", "correct", "AMY SMITH", "02/24/1997", "--visit", "1",
                              "--out", "15:00", "--reason", "Left early"});
  ASSERT_EQ(closed.code, 0) << closed.err;
  const Outcome voided = run({"attendance", "void", "AMY SMITH", "02/24/1997", "--visit", "2",
                              "--reason", "Signed in by mistake"});
  ASSERT_EQ(voided.code, 0) << voided.err;
  EXPECT_EQ(voided.out, "Voided the visit of AMY SMITH on 02/24/1997: 17:00-open.\n");

  const auto v = visits();
  // Voiding marks a visit and does not remove it, so both are still read, in the order they were
  // added.
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].out, At(24, 15, 0));
  EXPECT_EQ(v[0].collectedBy, "BOB");
  EXPECT_EQ(v[0].reason, "Left early");
  EXPECT_TRUE(v[0].corrected);
  EXPECT_TRUE(v[1].voided);
  EXPECT_EQ(v[1].reason, "Signed in by mistake");
  const Outcome check = run({"check"});
  EXPECT_EQ(check.code, 0) << check.out << check.err;  // the reason records are no problem
  const auto rows = ParseCsv(run({"export", "attendance"}).out);
  ASSERT_EQ(rows.size(), 3u);
  // From 08:00 to 15:00 is 7.00 hours, worked out from the corrected time and not from the first
  // 16:30.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"AMY SMITH", "1997-02-24", "08:00", "1997-02-24",
                                               "15:00", "7.00", "JANE SMITH", "BOB", "no", "yes",
                                               "no", "no", "Left early"}));
  // A voided visit counts as corrected too, so both columns say yes. It was never closed, so the
  // date out, time out and hours stay blank.
  EXPECT_EQ(rows[2],
            (std::vector<std::string>{"AMY SMITH", "1997-02-24", "17:00", "", "", "", "", "", "no",
                                      "yes", "yes", "no", "Signed in by mistake"}));
}

TEST_F(AttendanceChangeTest, OpenListsTheVisitsToMend) {
  records::AttendanceFile door(dir());
  ASSERT_TRUE(records::SignIn(door, "AMY SMITH", At(28, 8, 20), "JANE", false));  // Friday
  // From 06:00 to 19:00 is 13 hours, long enough to be flagged although the visit is closed.
  const auto ben = records::SignIn(door, "BEN JONES", At(27, 6, 0), "BOB", false);
  ASSERT_TRUE(records::SignOut(door, ben->id, At(27, 19, 0), "BOB", false));
  ASSERT_TRUE(records::SignIn(door, "BEN JONES", At(28, 8, 0), "BOB", false));
  // Saturday March 1st, 1997.
  const Outcome open = run({"attendance", "open"});
  ASSERT_EQ(open.code, 0) << open.err;
  EXPECT_EQ(open.out,
            "AMY SMITH  02/28/1997  08:20-open  open: never signed out\n"
            "BEN JONES  02/27/1997  06:00-19:00  flagged: 13.00 hours\n"
            "BEN JONES  02/28/1997  08:00-open  open: never signed out\n");
  // A correction may give a reason and no times. The 13 hours stay, but the visit counts as looked
  // at and leaves the list.
  ASSERT_EQ(
      run({"attendance", "correct", "BEN JONES", "02/27/1997", "--reason", "Checked: long day"})
          .code,
      0);
  // Ben's open visit leaves the list by being voided, Amy's below by getting a time out.
  ASSERT_EQ(run({"attendance", "void", "BEN JONES", "02/28/1997", "--reason", "Not here"}).code, 0);
  ASSERT_EQ(run({"attendance", "correct", "AMY SMITH", "02/28/1997", "--out", "17:00", "--reason",
                 "Paper sheet"})
                .code,
            0);
  EXPECT_EQ(run({"attendance", "open"}).out, "No visit to mend.\n");
}

TEST_F(AttendanceChangeTest, UsageAndRefusals) {
  // Code 2 is for a command line that is wrong in itself, such as 02/30/1997, or 8:00 without its
  // leading zero. Code 1 is for a well-formed request that the folder's data or the times refuse:
  // no such visit, a child named CAL who is not in the folder, or a time out of 08:00 after a time
  // in of 09:00.
  const struct {
    std::vector<std::string_view> words;
    int code;
    const char* err;  // the start of the message
  } cases[] = {
      {{"attendance"}, 2, "xfer4: attendance needs add, correct, void or open"},
      {{"attendance", "add", "AMY SMITH", "02/30/1997", "--in", "08:00"},
       2,
       "xfer4: attendance add needs a real date"},
      {{"attendance", "add", "AMY SMITH", "02/24/1997"},
       2,
       "xfer4: attendance add needs --in HH:MM"},
      {{"attendance", "add", "AMY SMITH", "02/24/1997", "--in", "8:00"},
       2,
       "xfer4: --in needs a time as HH:MM"},
      {{"attendance", "correct", "AMY SMITH", "02/24/1997", "--out", "10:00"},
       2,
       "xfer4: attendance correct needs --reason TEXT"},
      {{"attendance", "correct", "AMY SMITH", "02/24/1997", "--out", "10:00", "--open", "--reason",
        "x"},
       2,
       "xfer4: --out and --open exclude each other"},
      {{"attendance", "void", "AMY SMITH", "02/24/1997", "--reason", "x", "--in", "08:00"},
       2,
       "xfer4: attendance void takes only"},
      {{"attendance", "void", "AMY SMITH", "02/24/1997", "--reason", "x", "--visit", "0"},
       2,
       "xfer4: --visit needs a number from 1"},
      {{"attendance", "void", "AMY SMITH", "02/24/1997", "--reason", "x"},
       1,
       "xfer4: attendance: AMY SMITH has no visit on 02/24/1997. Nothing was changed."},
      {{"attendance", "add", "CAL", "02/24/1997", "--in", "08:00"}, 1, "xfer4: attendance: "},
      {{"attendance", "add", "AMY SMITH", "02/24/1997", "--in", "09:00", "--out", "08:00"},
       1,
       "xfer4: attendance: The time out is before the time in. Nothing was changed."},
  };
  for (const auto& c : cases) {
    // Names the failing case by its expected message, since all cases share the same checks.
    SCOPED_TRACE(c.err);
    const Outcome done = run(c.words);
    EXPECT_EQ(done.code, c.code);
    // Only as many characters as the expected text has are compared, so a case may leave out the
    // rest of the message.
    EXPECT_EQ(done.err.substr(0, std::string_view(c.err).size()), c.err) << done.err;
  }
  // The refused additions must not have left a visit behind.
  EXPECT_TRUE(visits().empty());
}

// A door open on the folder does not stop the change: it appends as another door would. A
// writing command holding the folder does.
TEST_F(AttendanceChangeTest, TheChangeRunsBesideADoorButNotBesideAWriter) {
  {
    // The share is released at the end of this block, before the exclusive lock is asked for.
    const auto door = platform::DoorLock::Share(dir(), "door", records::kDoorPrograms);
    ASSERT_TRUE(door);
    EXPECT_EQ(run({"attendance", "add", "AMY SMITH", "02/24/1997", "--in", "08:00"}).code, 0);
  }
  const auto writer = platform::DoorLock::Exclude(dir(), "xfer4 restore", records::kDoorPrograms);
  ASSERT_TRUE(writer);
  const Outcome refused = run({"attendance", "add", "BEN JONES", "02/24/1997", "--in", "08:00"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("Nothing was changed."), std::string::npos) << refused.err;
  // Only Amy's visit, added beside the door, is there. Reading still works while the writer holds
  // the folder.
  EXPECT_EQ(visits().size(), 1u);
}

}  // namespace
}  // namespace xfer_test
