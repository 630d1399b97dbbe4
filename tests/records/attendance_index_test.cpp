#include "records/attendance_index.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "records/attendance_file.h"
#include "tests/support/temp_dir.h"

namespace records {
namespace {

using platform::CalendarDate;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Text(const AttendanceBytes& r) {
  return {r.begin(), r.end()};
}

Visit Stay(const std::string& child, Moment in, std::optional<Moment> out, std::uint32_t id) {
  Visit v;
  v.id = id;
  v.childName = child;
  v.in = in;
  v.out = out;
  return v;
}

Moment At(int day, int hour, int month = 9) {
  return {{1996, month, day}, hour * 60};
}

class IndexedFirstLookTest : public ::testing::Test {
 protected:
  std::string bytes() const { return dir.readFile(kAttendanceFileName); }
  std::vector<Visit> wholeRecent(const CalendarDate& from) const {
    AttendanceFold whole;
    const std::string file = bytes();
    whole.add(Bytes(file));
    return whole.recent(from);
  }
  // What a door copy started now sees first, beside what the whole file says.
  void expectFirstLookExact(const CalendarDate& from, const std::string& when) const {
    AttendanceFile fresh(dir.path());
    const auto seen = fresh.recent(from);
    ASSERT_TRUE(seen.ok()) << seen.message();
    EXPECT_EQ(*seen, wholeRecent(from)) << when;
  }
  testing_support::TempDir dir;
};

// A month at two terminals: children signed in at one and out at the other, a child never
// signed out, a night when sixteen stay (more than an index lists), old visits corrected
// and one of them reopened. Every morning and evening a copy started afresh sees what the
// whole file says, and the file stays a file of sound records.
TEST_F(IndexedFirstLookTest, GivesWhatTheWholeFileGivesDayAfterDay) {
  AttendanceFile door(dir.path());
  AttendanceFile office(dir.path());
  std::map<int, std::uint32_t> inside;                   // child -> open visit
  std::map<std::pair<int, int>, std::uint32_t> visitOf;  // (child, day) -> visit
  std::set<int> staysIn;
  const auto name = [](int k) { return "Child " + std::to_string(k); };
  for (int day = 1; day <= 30; ++day) {
    const CalendarDate today{1996, 9, day};
    expectFirstLookExact(today, "morning of day " + std::to_string(day));
    ASSERT_TRUE(door.recent(today).ok());
    ASSERT_TRUE(office.recent(today).ok());
    for (int k = 0; k < 16; ++k) {
      AttendanceFile& first = k % 2 ? door : office;
      AttendanceFile& other = k % 2 ? office : door;
      if (staysIn.contains(k)) continue;
      if (inside.contains(k)) {  // in since last night
        ASSERT_TRUE(SignOut(other, inside[k], {today, 7 * 60}, "Parent", false).ok());
        inside.erase(k);
      }
      auto in = SignIn(first, name(k), {today, 8 * 60 + k}, "Parent", false);
      ASSERT_TRUE(in.ok()) << in.message();
      visitOf[{k, day}] = in->id;
      if (k == 0 && day == 3) {
        staysIn.insert(k);  // never signed out
      } else if (day == 20) {
        inside[k] = in->id;  // the night's stay
      } else {
        ASSERT_TRUE(SignOut(other, in->id, {today, 17 * 60}, "Parent", false).ok());
      }
    }
    if (day == 10) {
      ASSERT_TRUE(CorrectTimes(office, visitOf[{5, 2}], At(2, 9), At(2, 15)).ok());
    }
    if (day == 25) {  // a visit of day 4 typed anew as still here
      ASSERT_TRUE(CorrectTimes(door, visitOf[{7, 4}], At(4, 9), std::nullopt).ok());
      staysIn.insert(7);
    }
    expectFirstLookExact(today, "evening of day " + std::to_string(day));
  }
  expectFirstLookExact({1996, 10, 1}, "the next month");
  expectFirstLookExact({1996, 9, 2}, "a look back");
  AttendanceFile whole(dir.path());
  const auto reading = whole.read();
  ASSERT_TRUE(reading.ok());
  EXPECT_TRUE(reading->unreadable.empty());
  EXPECT_EQ(reading->visits.size(), visitOf.size());
}

// The records of `visits` as one stay each, closed, over the days before 16 September.
std::string YearBefore(int count) {
  std::vector<Visit> visits;
  for (int k = 0; k < count; ++k) {
    const auto day = DateOfDayNumber(DayNumber({1996, 9, 16}) - 1 - k / 10);
    visits.push_back(Stay("Child " + std::to_string(k % 10), {day, 8 * 60}, Moment{day, 16 * 60},
                          Visit::kNewVisit));
  }
  return AttendanceFileBytes(visits);
}

TEST_F(IndexedFirstLookTest, AFileWithoutIndexOpensWholeAndItsFirstChangeOfTheDayAddsOne) {
  dir.writeFile(kAttendanceFileName, YearBefore(300));
  AttendanceFile door(dir.path());
  const CalendarDate today{1996, 9, 16};
  ASSERT_TRUE(door.recent(today).ok());
  auto in = SignIn(door, "Amy Smith", {today, 8 * 60}, "Jane", false);
  ASSERT_TRUE(in.ok());
  ASSERT_TRUE(SignOut(door, in->id, {today, 9 * 60}, "Jane", false).ok());
  const std::string file = bytes();
  ASSERT_EQ(file.size(), 303 * kAttendanceRecordSize);  // the index, the sign-in, the sign-out
  const auto index = IndexOfRecord(Bytes(file).subspan(300 * kAttendanceRecordSize, 114), 300);
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(*index, (AttendanceIndex{today, 300, {}}));
  EXPECT_EQ(in->id, 301u);
  expectFirstLookExact(today, "after the index");

  // An old record changed in place (never done, so never read): a look that read the whole
  // file would see a visit of last month end today.
  std::string damaged = file;
  const AttendanceBytes late =
      AttendanceRecordOf(Stay("Child 5", At(15, 8), At(16, 10), Visit::kNewVisit), 5);
  damaged.replace(5 * kAttendanceRecordSize, kAttendanceRecordSize, Text(late));
  dir.writeFile(kAttendanceFileName, damaged);
  AttendanceFile fresh(dir.path());
  EXPECT_EQ(fresh.recent(today)->size(), 1u);
  EXPECT_EQ(wholeRecent(today).size(), 2u);
  // A whole reading still reads every record.
  EXPECT_EQ(fresh.read()->visits[5].out, At(16, 10));
}

// The indexes the file holds, by day.
std::set<CalendarDate> IndexedDays(const std::string& file) {
  std::set<CalendarDate> days;
  for (std::size_t n = 0; n * kAttendanceRecordSize < file.size(); ++n)
    if (const auto index =
            IndexOfRecord(Bytes(file).subspan(n * kAttendanceRecordSize, kAttendanceRecordSize), n))
      days.insert(index->day);
  return days;
}

// An index for a later day (written at a terminal whose clock was set wrong) serves none of
// the days before it: each of them still gets its own.
TEST_F(IndexedFirstLookTest, AnIndexForALaterDayDoesNotStopTheDailyOnes) {
  AttendanceFile wrongClock(dir.path());
  const CalendarDate later{1999, 12, 31};
  ASSERT_TRUE(wrongClock.recent(later).ok());
  ASSERT_TRUE(SignIn(wrongClock, "Amy Smith", {later, 8 * 60}, "Jane", false).ok());
  AttendanceFile door(dir.path());
  for (int day = 16; day <= 18; ++day) {
    const CalendarDate today{1996, 9, day};
    ASSERT_TRUE(door.recent(today).ok());
    ASSERT_TRUE(SignIn(door, "Child " + std::to_string(day), At(day, 8), "Jane", false).ok());
    EXPECT_TRUE(IndexedDays(bytes()).contains(today)) << day;
    expectFirstLookExact(today, "day " + std::to_string(day));
  }
}

struct DamagedIndexCase {
  const char* what;
  AttendanceBytes index;  // put after ten closed visits and one open one
  bool sound;             // a whole reading takes it for an index
};

void PrintTo(const DamagedIndexCase& c, std::ostream* os) {
  *os << c.what;
}

class DamagedIndexTest : public ::testing::TestWithParam<DamagedIndexCase> {};

// An index that cannot serve the day, or whose values cannot hold, never changes what the
// first look sees (it reads the file whole then); one whose values cannot hold is named
// like any record that cannot be read.
TEST_P(DamagedIndexTest, TheFirstLookStillGivesWhatTheWholeFileGives) {
  const DamagedIndexCase& c = GetParam();
  testing_support::TempDir dir;
  std::string file = YearBefore(10);
  file += Text(AttendanceRecordOf(Stay("Amy Smith", At(2, 8), std::nullopt, 10), 10));
  file += Text(c.index);
  file += Text(AttendanceRecordOf(Stay("Bob Jones", At(16, 8), std::nullopt, 12), 12));
  dir.writeFile(kAttendanceFileName, file);
  AttendanceFold whole;
  whole.add(Bytes(file));
  const CalendarDate today{1996, 9, 16};
  AttendanceFile fresh(dir.path());
  EXPECT_EQ(*fresh.recent(today), whole.recent(today)) << c.what;
  EXPECT_EQ(whole.reading().unreadable.empty(), c.sound) << c.what;
}

AttendanceBytes IndexWithCount(std::uint8_t count) {
  AttendanceBytes r = IndexRecordOf({{1996, 9, 16}, 11, {}});
  r[attendance_index::listedCount] = count;
  return r;
}

AttendanceBytes IndexWithDay(const char* digits) {
  AttendanceBytes r = IndexRecordOf({{1996, 9, 16}, 11, {10}});
  StoreCut(r, attendance_index::day, digits);
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedIndexTest,
    ::testing::Values(
        DamagedIndexCase{"sound", IndexRecordOf({{1996, 9, 16}, 11, {10}}), true},
        DamagedIndexCase{"for a later day", IndexRecordOf({{1996, 9, 17}, 11, {10}}), true},
        DamagedIndexCase{"its stretch starts after it", IndexRecordOf({{1996, 9, 16}, 12, {10}}),
                         false},
        DamagedIndexCase{"lists itself", IndexRecordOf({{1996, 9, 16}, 11, {11}}), false},
        DamagedIndexCase{"lists more than it holds", IndexWithCount(14), false},
        DamagedIndexCase{"a day that is no date", IndexWithDay("13451996"), false}));

}  // namespace
}  // namespace records
