/*
 * Checks the attendance file by writing real files in a temporary directory and reading them back.
 * A visit is stored as a series of appended records: the first opens it, and later ones carry its
 * new state under the number of that first record. Sign-ins, sign-outs and corrections append, and
 * a fold over the records gives the visits. Three readers of the same bytes are held against one
 * another: the whole reading, the shorter recent one and the scan in pieces. The remaining tests
 * cover torn, failed and killed writes, and the arithmetic of minutes, hours and weeks.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/system_calls.h"
#include "records/attendance_file.h"
#include "records/attendance_index.h"
#include "records/attendance_reason.h"
#include "records/attendance_scan.h"
#include "records/visits_by_child.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace records {
namespace {

using platform::CalendarDate;

// The month comes last so that the many September dates can leave it out. The time is stored as
// minutes since midnight, so At(16, 8, 5) is 16 September 1996 at minute 485.
Moment At(int day, int hour, int minute, int month = 9) {
  return {{1996, month, day}, hour * 60 + minute};
}

// Without an out time the visit counts as still here. The name is fixed, so tests that need
// another child overwrite childName afterwards.
Visit Stay(Moment in, std::optional<Moment> out = std::nullopt, std::uint32_t id = 0) {
  Visit v;
  v.id = id;
  v.childName = "Amy Smith";
  v.in = in;
  v.out = out;
  return v;
}

class AttendanceFileTest : public ::testing::Test {
 protected:
  std::string bytes() const { return dir.readFile(kAttendanceFileName); }
  // A failed read is reported without ending the test, and an empty reading is returned, so the
  // caller's own size assertions must stop it before it indexes into visits.
  AttendanceReading reading() {
    auto r = file.read();
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.message());
    return r.ok() ? *r : AttendanceReading{};
  }
  // Must stay declared before file, whose initializer calls dir.path(); members are built in the
  // order of their declaration.
  testing_support::TempDir dir;
  AttendanceFile file{dir.path()};
};

TEST_F(AttendanceFileTest, SignInAndOutFoldIntoOneVisitOnDisk) {
  auto in = SignIn(file, "Amy Smith", At(16, 8, 5), "Jane Smith", false);
  ASSERT_TRUE(in.ok()) << in.message();
  ASSERT_TRUE(SignOut(file, in->id, At(16, 16, 40), "Bob Smith", false).ok());
  // The sign-out is a second record after the sign-in's, not a change made in place, so one
  // finished visit takes two records.
  EXPECT_EQ(bytes().size(), 2 * kAttendanceRecordSize);
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / kAttendanceFileName).c_str(), &st), 0);
  // Read and write for the owner and nothing for anyone else, since the file names children and
  // the adults who bring them.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const AttendanceReading r = reading();
  ASSERT_EQ(r.visits.size(), 1u);
  const Visit& v = r.visits[0];
  EXPECT_EQ(v.childName, "Amy Smith");
  EXPECT_EQ(v.in, At(16, 8, 5));
  EXPECT_EQ(v.out, At(16, 16, 40));
  EXPECT_EQ(v.broughtBy, "Jane Smith");
  EXPECT_EQ(v.collectedBy, "Bob Smith");
  EXPECT_FALSE(v.notOnList || v.corrected);
  // From 08:05 to 16:40 is 515 minutes, and 515 / 60 = 8.583, shown as 8.58.
  EXPECT_EQ(HoursText(VisitMinutes(v)), "8.58");
}

// Reading comes first on purpose: a file that does not exist must give no visits and no error.
// Creating it then writes no header, so its length stays a whole number of records.
TEST_F(AttendanceFileTest, AMissingFileReadsEmptyAndIsCreatedEmpty) {
  EXPECT_TRUE(reading().visits.empty());
  ASSERT_TRUE(file.createWhenMissing().ok());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / kAttendanceFileName));
  EXPECT_EQ(bytes(), "");
}

TEST_F(AttendanceFileTest, AChangeMadeFromAStaleViewIsRefused) {
  auto first = SignIn(file, "Amy Smith", At(16, 8, 5), "Jane", false);
  ASSERT_TRUE(first.ok());
  // The other terminal still showed Amy as not here.
  AttendanceFile other(dir.path());
  // The change is decided on what the file holds, not on what this terminal last showed. The
  // message gives the recorded 08:05, not the 08:06 of the refused attempt.
  const auto twice = SignIn(other, "Amy Smith", At(16, 8, 6), "Jane", false);
  ASSERT_FALSE(twice.ok());
  EXPECT_EQ(twice.message(), "Amy Smith was signed in at 08:05 already.");
  ASSERT_TRUE(SignOut(file, first->id, At(16, 12, 0), "Bob", false).ok());
  const auto outTwice = SignOut(other, first->id, At(16, 12, 1), "Bob", false);
  ASSERT_FALSE(outTwice.ok());
  EXPECT_EQ(outTwice.message(), "Amy Smith was signed out at 12:00 already.");
  EXPECT_EQ(reading().visits.size(), 1u);
  // Both refusals left no bytes behind: the file holds the one accepted sign-in and the one
  // accepted sign-out.
  EXPECT_EQ(bytes().size(), 2 * kAttendanceRecordSize);
}

TEST_F(AttendanceFileTest, EachReaderSeesWhatTheOtherAppendedAndRecentKeepsTodaysAndOpenVisits) {
  AttendanceFile office(dir.path());
  auto old = SignIn(file, "Amy Smith", At(2, 8, 0), "Jane", false);
  ASSERT_TRUE(old.ok());
  ASSERT_TRUE(SignOut(file, old->id, At(2, 9, 0), "Jane", false).ok());
  ASSERT_TRUE(SignIn(file, "Ben Jones", At(15, 22, 0), "Ann", false).ok());  // still here
  // Amy's visit of the 2nd is closed and before the 16th, so it drops out; Ben came on the 15th
  // but has not left, so he is kept. This look also gives office a state that the later appends
  // must extend.
  EXPECT_EQ(office.recent({1996, 9, 16})->size(), 1u);
  auto today = SignIn(office, "Amy Smith", At(16, 8, 0), "Jane", false);
  ASSERT_TRUE(today.ok());
  ASSERT_TRUE(SignOut(file, today->id, At(16, 9, 0), "Jane", false).ok());
  const auto recent = office.recent({1996, 9, 16});
  // Ben's open visit comes first because it was opened first, then Amy's of the 16th, whose
  // sign-out was written through the other object. The whole reading below also counts Amy's
  // closed visit of the 2nd, which makes three.
  ASSERT_EQ(recent->size(), 2u);
  EXPECT_EQ((*recent)[0].childName, "Ben Jones");
  EXPECT_EQ((*recent)[1].out, At(16, 9, 0));
  EXPECT_EQ(office.read()->visits.size(), 3u);
  // A file rewritten shorter is read again from its start.
  dir.writeFile(kAttendanceFileName, AttendanceFileBytes({(*recent)[0]}));
  // One record is left, fewer than office had already read. Going on from its old position would
  // miss the change and keep the three visits.
  EXPECT_EQ(office.read()->visits.size(), 1u);
}

TEST_F(AttendanceFileTest, ATornTailIsNotCountedAndTheNextChangeTakesItsPlace) {
  auto in = SignIn(file, "Amy Smith", At(16, 8, 5), "Jane", false);
  ASSERT_TRUE(in.ok());
  // A sign-out killed after part of its record reached the disk.
  const AttendanceBytes out = AttendanceRecordOf(Stay(At(16, 8, 5), At(16, 9, 0), in->id), in->id);
  // Only the first 50 bytes of the sign-out are added, so the file no longer ends on a record
  // boundary.
  dir.writeFile(kAttendanceFileName, bytes() + std::string(out.begin(), out.begin() + 50));

  AttendanceReading r = reading();
  EXPECT_TRUE(r.tornTail);
  ASSERT_EQ(r.visits.size(), 1u);
  EXPECT_TRUE(r.visits[0].here());

  ASSERT_TRUE(SignOut(file, in->id, At(16, 16, 0), "Bob", false).ok());
  // The new sign-out must replace the 50 torn bytes. Written after them, it would start off the
  // record boundary and could not be read as a record, and the size would be 50 bytes more.
  EXPECT_EQ(bytes().size(), 2 * kAttendanceRecordSize);
  r = reading();
  EXPECT_FALSE(r.tornTail);
  EXPECT_EQ(r.visits[0].out, At(16, 16, 0));
}

TEST_F(AttendanceFileTest, AFullDiskLeavesTheFileAsItWasAndSaysSo) {
  ASSERT_TRUE(SignIn(file, "Amy Smith", At(16, 8, 5), "Jane", false).ok());
  const std::string before = bytes();
  // A day's first change cut short in the index that leads it, then in its own record.
  ASSERT_TRUE(file.recent({1996, 9, 17}).ok());
  // The first limit leaves 40 bytes, which cuts the index record. The second leaves one whole
  // record and 40 bytes, so the index fits and Ben's record is cut.
  for (const std::size_t room : {before.size() + 40, before.size() + kAttendanceRecordSize + 40}) {
    const testing_support::FileSizeLimit full(room);
    const auto in = SignIn(file, "Ben Jones", At(17, 8, 10), "Ann", false);
    ASSERT_FALSE(in.ok());
    EXPECT_NE(in.message().find("nothing was recorded"), std::string::npos) << in.message();
    // In the second pass a complete index record had already reached the file, so taking back just
    // the partial record would not be enough: the whole append has to be undone.
    EXPECT_EQ(bytes(), before);
  }
  EXPECT_EQ(reading().visits.size(), 1u);
}

// A flush that fails after the lock has gone: another door may have decided on the record
// meanwhile, so it stays, and the door is told it may have been recorded.
TEST_F(AttendanceFileTest, AFailedFlushAfterTheLockKeepsTheRecordAndSaysItMayBeRecorded) {
  ASSERT_TRUE(SignIn(file, "Amy Smith", At(16, 8, 5), "Jane", false).ok());
  platform::sys::Fault fault = platform::sys::Fault::Failing(1, EIO, platform::sys::Call::Fsync);
  // Declared outside the block because the result is examined after the fault is lifted; it starts
  // as a failure until the sign-in assigns it.
  platform::Outcome<Visit> in = platform::Failure{};
  {
    // Armed for the one sign-in. The block ends before the file is read again, so the later calls
    // run without the fault.
    const platform::sys::SystemFault armed(fault);
    in = SignIn(file, "Ben Jones", At(16, 8, 10), "Ann", false);
  }
  ASSERT_FALSE(in.ok());
  EXPECT_NE(in.message().find("may have been recorded all the same"), std::string::npos)
      << in.message();
  AttendanceFile other(dir.path());
  const auto seen = other.read();
  ASSERT_TRUE(seen.ok()) << seen.message();
  ASSERT_EQ(seen->visits.size(), 2u);
  EXPECT_EQ(seen->visits[1].childName, "Ben Jones");
  // A retry is refused because the earlier record counts, although its sign-in was reported as
  // failed. That is why the message must not claim that nothing was recorded.
  EXPECT_FALSE(SignIn(file, "Ben Jones", At(16, 8, 15), "Ann", false).ok());
}

TEST_F(AttendanceFileTest, AKilledWriterLeavesOnlyWholeVisits) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child process loops until it is killed and so never returns into the test framework, where
  // it would run the remaining tests a second time.
  if (child == 0) {
    AttendanceFile door(dir.path());
    // The days run from 1 to 28 September and then start over, and each visit is closed before the
    // next sign-in, as a child still here could not be signed in again.
    for (int k = 0;; ++k) {
      (void)door.recent({1996, 9, 1 + k % 28});  // the first change of each day writes an index
      auto in = SignIn(door, "Amy Smith", At(1 + k % 28, 8, 0), "Jane", false);
      if (in.ok()) (void)SignOut(door, in->id, At(1 + k % 28, 9, 0), "Bob", false);
    }
  }
  const auto path = dir.path() / kAttendanceFileName;
  std::error_code ec;
  // Waiting for 200 records makes sure the kill lands while the writer is busy, at whatever point
  // of a write it happens to be. The error code keeps a file not yet created from throwing.
  while (!std::filesystem::exists(path, ec) ||
         std::filesystem::file_size(path, ec) < 200 * kAttendanceRecordSize) {
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);

  const AttendanceReading r = reading();
  EXPECT_TRUE(r.unreadable.empty());
  // With 28 indexes taken off, 200 records leave 172, two to a visit, or 86 visits; 80 leaves some
  // room.
  EXPECT_GE(r.visits.size(), 80u);  // 200 records or more, up to 28 of them indexes
  AttendanceFold whole;
  const std::string left = bytes();
  whole.add(std::span(reinterpret_cast<const std::uint8_t*>(left.data()), left.size()));
  AttendanceFile fresh(dir.path());
  // A new object's recent look must agree with a fold over the whole file, even if the kill left a
  // partial record at the end.
  EXPECT_EQ(*fresh.recent({1996, 9, 28}), whole.recent({1996, 9, 28}));
  ASSERT_TRUE(SignIn(file, "Ben Jones", At(16, 8, 0), "Ann", false).ok());
  // This sign-in has to clear away whatever part of a record the kill left, or the length would
  // not divide evenly.
  EXPECT_EQ(bytes().size() % kAttendanceRecordSize, 0u);
}

TEST_F(AttendanceFileTest, ACorrectionIsFlaggedAndCounts) {
  auto in = SignIn(file, "Amy Smith", At(16, 8, 5), "Jane", false);
  ASSERT_TRUE(in.ok());
  // An out time before the in time is refused, and the visit stays as it was for the next
  // correction.
  ASSERT_FALSE(CorrectTimes(file, in->id, At(16, 9, 0), At(16, 8, 0)).ok());
  ASSERT_TRUE(CorrectTimes(file, in->id, At(16, 7, 30), At(16, 17, 0)).ok());
  const AttendanceReading r = reading();
  ASSERT_EQ(r.visits.size(), 1u);
  EXPECT_TRUE(r.visits[0].corrected);
  // From 07:30 to 17:00 is 570 minutes, or 9.50 hours. The correction replaces both times but
  // keeps who brought the child.
  EXPECT_EQ(HoursText(VisitMinutes(r.visits[0])), "9.50");
  EXPECT_EQ(r.visits[0].broughtBy, "Jane");
}

// A record as appended: the visit's state under the number of its first record.
struct Appended {
  std::string child;
  Moment in;
  std::optional<Moment> out;
  // Records are numbered from 0. A record carrying its own position opens a visit, and one
  // carrying an earlier visit's number replaces that visit's state.
  std::uint32_t id;
  bool corrected = false;
};

// The tail is added as raw bytes, which lets a case end in a partial record.
std::string FileOf(const std::vector<Appended>& records, std::string tail = "") {
  std::string bytes;
  for (const Appended& r : records) {
    Visit v = Stay(r.in, r.out);
    v.childName = r.child;
    v.corrected = r.corrected;
    const AttendanceBytes b = AttendanceRecordOf(v, r.id);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes + tail;
}

struct RecentCase {
  const char* what;
  std::string file;
};

// Both tests below run over the same set of files, so a case added to the list must suit the
// recent reading and the piecewise scan alike.
class RecentReadingTest : public ::testing::TestWithParam<RecentCase> {};

// The fold kept for the door's first look gives the same visits as a whole reading, on
// the day itself and for a week back, and both go on alike as records are appended.
TEST_P(RecentReadingTest, GivesTheSameVisitsAsTheWholeReading) {
  const auto& file = GetParam().file;
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  for (const CalendarDate from : {CalendarDate{1996, 9, 16}, CalendarDate{1996, 9, 9}}) {
    AttendanceFold whole;
    whole.add(bytes);
    AttendanceFold recent = AttendanceFold::RecentOf(bytes, from);
    EXPECT_EQ(recent.recent(from), whole.recent(from)) << GetParam().what;
    EXPECT_EQ(recent.reading().wholeRecords, whole.reading().wholeRecords);
    EXPECT_EQ(recent.reading().tornTail, whole.reading().tornTail);
    EXPECT_EQ(recent.openVisitOf("Bob Jones") == nullptr,
              whole.openVisitOf("Bob Jones") == nullptr);
    // A later sign-out of the oldest visit, and a record changing no visit.
    const std::string later =
        FileOf({{"Amy Smith", At(2, 8, 0), At(16, 9, 0), 0}, {"Amy Smith", At(16, 8, 0), {}, 999}});
    const auto more = std::span(reinterpret_cast<const std::uint8_t*>(later.data()), later.size());
    // After a torn tail the appended bytes would not begin on a record boundary, so that case ends
    // with the first comparison.
    if (!whole.reading().tornTail) {
      whole.add(more);
      recent.add(more);
      EXPECT_EQ(recent.recent(from), whole.recent(from)) << GetParam().what << ", appended";
    }
  }
}

// The scan that reads a file a piece at a time finds what a whole reading finds: the same
// records unreadable, each visit's last state and reason, in the order opened; index
// records, sound or not, and reason records, for the first visit and for one no record
// opened, appended after the visits.
TEST_P(RecentReadingTest, TheScanFindsWhatTheWholeReadingFinds) {
  std::string file = GetParam().file;
  // True for the empty file too, but not for the torn one, where records added after the partial
  // one would be out of step.
  const bool indexed = file.size() % kAttendanceRecordSize == 0;
  if (indexed) {
    const auto records = static_cast<std::uint32_t>(file.size() / kAttendanceRecordSize);
    AttendanceBytes index = IndexRecordOf({{1996, 9, 16}, records, {}});
    file.append(reinterpret_cast<const char*>(index.data()), index.size());
    // Spoils a count inside an otherwise good index, so the same file holds one sound index and
    // one that must be reported as unreadable.
    index[attendance_index::listedCount] = 99;
    file.append(reinterpret_cast<const char*>(index.data()), index.size());
    for (const std::uint32_t visit : {0u, 999u}) {
      const AttendanceBytes why = ReasonRecordOf({visit, "Amy Smith", "Came early"});
      file.append(reinterpret_cast<const char*>(why.data()), why.size());
    }
  }
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  const AttendanceReading whole = ReadAttendance(bytes);
  // Pieces of one record put a boundary between all neighbouring records; 1000 records are more
  // than these files hold, so the scan gets everything at once.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{1000}}) {
    AttendanceScan scan(true);
    std::vector<std::uint64_t> told;
    // The division drops a torn tail, so the scan is given whole records and no partial one.
    const std::size_t records = bytes.size() / kAttendanceRecordSize;
    for (std::size_t at = 0; at < records; at += piece) {
      const std::size_t count = std::min(piece, records - at);
      scan.add(bytes.subspan(at * kAttendanceRecordSize, count * kAttendanceRecordSize),
               [&](std::uint64_t n, std::span<const std::uint8_t>) { told.push_back(n); });
    }
    std::vector<Visit> visits;
    const auto record = [&](std::uint32_t n) {
      return bytes.subspan(std::size_t{n} * kAttendanceRecordSize, kAttendanceRecordSize);
    };
    // The scan keeps record numbers, not visits. Each visit is rebuilt from the record holding its
    // last state, and its reason is fetched from another record through the visit's id. The reason
    // for visit 999 finds no visit here and must change nothing.
    for (const std::uint32_t n : scan.lastStates()) {
      visits.push_back(*VisitOfRecord(record(n)));
      if (const auto why = scan.lastReasons().find(visits.back().id);
          why != scan.lastReasons().end())
        visits.back().reason = ReasonOfRecord(record(why->second))->text;
    }
    EXPECT_EQ(visits, whole.visits) << GetParam().what;
    EXPECT_EQ(scan.unreadable(), whole.unreadable) << GetParam().what;
    EXPECT_EQ(scan.wholeRecords(), whole.wholeRecords);
    // Every record but a sound index or reason is told as a visit's state or is unreadable.
    EXPECT_EQ(
        told.size() + scan.unreadable().size() + (indexed ? 1 : 0) + scan.lastReasons().size(),
        scan.wholeRecords());
  }
}

// In the last case, record 1 ends before it starts, record 2 names visit 7, which does not exist,
// and record 3 names record 2, which opened no visit. The readers must agree on these as well as
// on the sound files.
INSTANTIATE_TEST_SUITE_P(
    Files, RecentReadingTest,
    ::testing::Values(
        RecentCase{"empty", ""},
        RecentCase{"open across midnight", FileOf({{"Amy Smith", At(2, 8, 0), {}, 0},
                                                   {"Bob Jones", At(15, 8, 0), At(15, 17, 0), 1},
                                                   {"Cal Brown", At(15, 20, 0), {}, 2}})},
        RecentCase{"corrected visit, old and recent",
                   FileOf({{"Amy Smith", At(2, 8, 0), {}, 0},
                           {"Bob Jones", At(16, 8, 0), {}, 1},
                           {"Amy Smith", At(2, 8, 0), At(2, 16, 0), 0, true},
                           {"Bob Jones", At(16, 8, 0), At(16, 12, 0), 1},
                           {"Bob Jones", At(16, 7, 30), {}, 1, true}})},
        RecentCase{"torn tail", FileOf({{"Amy Smith", At(16, 8, 0), {}, 0}}, "Bob Jo")},
        RecentCase{"a child never signed in among months of others",
                   FileOf({{"Amy Smith", At(2, 8, 0, 6), At(2, 9, 0, 6), 0},
                           {"Cal Brown", At(3, 8, 0, 6), At(3, 9, 0, 6), 1},
                           {"Cal Brown", At(10, 8, 0), At(10, 9, 0), 2}})},
        RecentCase{"unreadable records: a last change that cannot count, one of no visit",
                   FileOf({{"Amy Smith", At(16, 8, 0), {}, 0},
                           {"Amy Smith", At(16, 9, 0), At(16, 8, 0), 0},
                           {"Bob Jones", At(16, 8, 0), {}, 7},
                           {"Bob Jones", At(16, 8, 0), At(16, 9, 0), 2}})}));

TEST_F(AttendanceFileTest, AfterTheFirstLookAChangeToAnOldVisitAndAWholeReadingSeeEverything) {
  const std::string old =
      FileOf({{"Amy Smith", At(2, 8, 0), At(2, 16, 0), 0}, {"Bob Jones", At(3, 8, 0), {}, 1}});
  dir.writeFile(kAttendanceFileName, old);
  AttendanceFile door(dir.path());
  ASSERT_EQ(door.recent({1996, 9, 16})->size(), 1u);  // Bob, still here
  EXPECT_EQ(door.recent({1996, 9, 2})->size(), 2u);   // a look further back reads again
  ASSERT_EQ(file.recent({1996, 9, 16})->size(), 1u);
  // Visit 0 closed on the 2nd, so the look from the 16th did not return it, yet it must still be
  // found and corrected.
  ASSERT_TRUE(CorrectTimes(file, 0, At(2, 8, 0), At(2, 15, 0)).ok());
  ASSERT_TRUE(SignIn(file, "Amy Smith", At(16, 8, 0), "Jane Smith", false).ok());
  const AttendanceReading r = reading();
  ASSERT_EQ(r.visits.size(), 3u);
  EXPECT_EQ(r.visits[0].out, At(2, 15, 0));
  EXPECT_TRUE(r.visits[0].corrected);
  // Bob, still here, and Amy's new visit. From the 2nd, Amy's corrected visit is counted as well.
  EXPECT_EQ(file.recent({1996, 9, 16})->size(), 2u);
  EXPECT_EQ(file.recent({1996, 9, 2})->size(), 3u);
}

// Each child's visits, found by the name as a child's record holds it, in the order given.
TEST(VisitsByChild, GivesEachChildsVisitsInTheirOrder) {
  std::vector<Visit> visits;
  for (const auto& [name, day] :
       {std::pair{"Amy Smith", 2}, {"Bob Jones", 3}, {"Amy Smith", 4}, {"Amy Smithson", 5}}) {
    visits.push_back(Stay(At(day, 8, 0)));
    visits.back().childName = name;
  }
  const VisitsByChild byChild(visits);
  // Padding after the name is ignored, but case is not, and \"Amy Smith\" must not pick up \"Amy
  // Smithson\". The days serve as marks that show which visits came back and in what order.
  const std::pair<std::string_view, std::vector<int>> cases[] = {
      {"Amy Smith", {2, 4}}, {"Amy Smith    ", {2, 4}}, {"Bob Jones", {3}},
      {"Amy Smithson", {5}}, {"amy smith", {}},         {"", {}},
  };
  for (const auto& [name, days] : cases) {
    std::vector<int> found;
    for (const Visit& v : byChild.of(name)) found.push_back(v.in.date.day);
    EXPECT_EQ(found, days) << "'" << name << "'";
  }
}

TEST(AttendanceRecord, ARecordChangingAVisitNotYetOpenedIsUnreadable) {
  const AttendanceBytes stray = AttendanceRecordOf(Stay(At(1, 8, 0)), 5);
  const AttendanceReading r = ReadAttendance(stray);
  EXPECT_TRUE(r.visits.empty());
  // The list holds the record's own position, 0, and not the visit number 5 that it names.
  EXPECT_EQ(r.unreadable, std::vector<std::uint64_t>{0});
}

struct DayCase {
  const char* name;
  Moment in, out;
  CalendarDate day;
  int minutes;
};

class MinutesOnDayTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(MinutesOnDayTest, CountsOnlyTheDaysMinutes) {
  const DayCase& c = GetParam();
  const Visit v = Stay(c.in, c.out);
  EXPECT_EQ(MinutesOnDay(v, c.day), c.minutes);
}

// The night from 22:00 to 06:30 splits at midnight into 120 and 390 minutes, which add up to its
// 510. The names use underscores because the test framework accepts no spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinutesOnDayTest,
    ::testing::Values(DayCase{"same_day", At(16, 8, 5), At(16, 16, 40), {1996, 9, 16}, 515},
                      DayCase{"other_day", At(16, 8, 5), At(16, 16, 40), {1996, 9, 17}, 0},
                      DayCase{"night_first", At(16, 22, 0), At(17, 6, 30), {1996, 9, 16}, 120},
                      DayCase{"night_second", At(16, 22, 0), At(17, 6, 30), {1996, 9, 17}, 390},
                      DayCase{"month_end", At(30, 23, 0, 9), At(1, 1, 0, 10), {1996, 10, 1}, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttendanceRecord, AVisitAcrossMidnightCountsWholeAndOneStillHereCountsNothing) {
  const Visit night = Stay(At(16, 22, 0), At(17, 6, 30));
  EXPECT_EQ(HoursText(VisitMinutes(night)), "8.50");
  const Visit here = Stay(At(16, 22, 0));
  // Without an out time there is no length to count yet, so the result is 0 and not the minutes up
  // to now or to midnight.
  EXPECT_EQ(VisitMinutes(here), 0);
  EXPECT_EQ(MinutesOnDay(here, {1996, 9, 16}), 0);
}

TEST(AttendanceRecord, HoursTextRoundsHundredths) {
  // One minute is 1.67 hundredths of an hour and rounds up to 0.02; 20 minutes are 33.3 hundredths
  // and round down to 0.33.
  const std::pair<int, const char*> cases[] = {{0, "0.00"},  {1, "0.02"},   {20, "0.33"},
                                               {45, "0.75"}, {515, "8.58"}, {6000, "100.00"}};
  for (const auto& [minutes, text] : cases) EXPECT_EQ(HoursText(minutes), text) << minutes;
}

TEST(AttendanceRecord, TimeTextHasTwoDigitsEach) {
  const std::pair<int, const char*> cases[] = {
      {0, "00:00"}, {5, "00:05"}, {60, "01:00"}, {605, "10:05"}, {1439, "23:59"}};
  for (const auto& [minute, text] : cases) {
    EXPECT_EQ(TimeText(minute), text) << minute;
    // Reading the text back must give the same minute, from 0 up to 1439, the last minute of a
    // day.
    EXPECT_EQ(MinuteOfTimeText(text), minute) << text;
  }
}

TEST(AttendanceRecord, WeekRunsMondayToSunday) {
  const auto week = WeekOf({1996, 9, 20});  // a Friday
  EXPECT_EQ(week[0], (CalendarDate{1996, 9, 16}));
  EXPECT_EQ(week[6], (CalendarDate{1996, 9, 22}));
  EXPECT_EQ(WeekOf({1996, 9, 16})[0], (CalendarDate{1996, 9, 16}));
  // 1 January 1997 was a Wednesday, so its week starts in the old year. A Monday, as in the line
  // before, starts its own week.
  EXPECT_EQ(WeekOf({1997, 1, 1})[0], (CalendarDate{1996, 12, 30}));
}

}  // namespace
}  // namespace records
