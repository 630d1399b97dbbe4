// The visits still open or ended on a day or later, read in both stores from the last index
// record that serves the day: the visits it lists, and every record after it, a later
// record of a visit opened before it among them.
#include <gtest/gtest.h>

#include <vector>

#include "records/attendance_index.h"
#include "records/attendance_record.h"
#include "records/attendance_store.h"
#include "tests/db/both_stores.h"

namespace {

using records::Moment;
using records::Visit;

constexpr platform::CalendarDate kFriday{2027, 1, 1}, kMonday{2027, 1, 4}, kTuesday{2027, 1, 5};

Visit Stay(std::uint32_t id, const char* child, const platform::CalendarDate& day, int in,
           std::optional<Moment> out) {
  Visit v;
  v.id = id;
  v.childName = child;
  v.in = {day, in};
  v.out = out;
  v.broughtBy = "MOM";
  if (out) v.collectedBy = "DAD";
  return v;
}

// Friday: AMY's visit closed, BEN's left open. Monday, led by its index listing BEN's open
// visit: CARA's visit, and AMY's Friday visit corrected to end on Monday morning.
std::vector<records::AttendanceBytes> Records() {
  const Visit amy = Stay(1, "AMY", kFriday, 8 * 60, Moment{kFriday, 16 * 60});
  const Visit ben = Stay(3, "BEN", kFriday, 8 * 60, std::nullopt);
  const Visit cara = Stay(5, "CARA", kMonday, 8 * 60, Moment{kMonday, 17 * 60});
  Visit amyCorrected = amy;
  amyCorrected.out = Moment{kMonday, 8 * 60 + 30};
  amyCorrected.corrected = true;
  return {records::IndexRecordOf({kFriday, 0, {}}),
          records::AttendanceRecordOf(Stay(1, "AMY", kFriday, 8 * 60, std::nullopt), 1),
          records::AttendanceRecordOf(amy, 1),
          records::AttendanceRecordOf(ben, 3),
          records::IndexRecordOf({kMonday, 4, {3}}),
          records::AttendanceRecordOf(Stay(5, "CARA", kMonday, 8 * 60, std::nullopt), 5),
          records::AttendanceRecordOf(cara, 5),
          records::AttendanceRecordOf(amyCorrected, 1)};
}

class RecentVisitsTest : public db_test::BothStoresTest {};

TEST_P(RecentVisitsTest, AreReadFromTheIndexThatServesTheDayWithLaterChangesOfEarlierVisits) {
  store::StoreContents contents;
  contents.attendance = Records();
  ASSERT_TRUE(open()->replaceContents(contents));
  const auto ids = [&](const platform::CalendarDate& from) {
    const auto recent = open()->attendance().recent(from);
    EXPECT_TRUE(recent) << recent.message();
    std::vector<std::uint32_t> out;
    for (const Visit& v : recent ? *recent : std::vector<Visit>{}) out.push_back(v.id);
    return out;
  };
  EXPECT_EQ(ids(kFriday), (std::vector<std::uint32_t>{1, 3, 5}));
  EXPECT_EQ(ids(kMonday), (std::vector<std::uint32_t>{1, 3, 5}));
  EXPECT_EQ(ids(kTuesday), (std::vector<std::uint32_t>{3}));
  const auto monday = open()->attendance().recent(kMonday);
  ASSERT_TRUE(monday);
  EXPECT_EQ((*monday)[0].out, (Moment{kMonday, 8 * 60 + 30}));
  EXPECT_TRUE((*monday)[0].corrected);
}

// The same visits without index records, as a table filled before the database wrote any:
// read whole; the first change of the day writes the day's index ahead of its own records
// (listing BEN's visit, still open), and readings then start from it.
TEST_P(RecentVisitsTest, WithoutIndexRecordsTheDaysFirstChangeWritesTheDaysIndex) {
  Visit amy = Stay(0, "AMY", kFriday, 8 * 60, Moment{kFriday, 16 * 60});
  Visit amyCorrected = amy;
  amyCorrected.out = Moment{kMonday, 8 * 60 + 30};
  amyCorrected.corrected = true;
  store::StoreContents contents;
  contents.attendance = {
      records::AttendanceRecordOf(Stay(0, "AMY", kFriday, 8 * 60, std::nullopt), 0),
      records::AttendanceRecordOf(amy, 0),
      records::AttendanceRecordOf(Stay(2, "BEN", kFriday, 8 * 60, std::nullopt), 2),
      records::AttendanceRecordOf(Stay(3, "CARA", kMonday, 8 * 60, std::nullopt), 3),
      records::AttendanceRecordOf(Stay(3, "CARA", kMonday, 8 * 60, Moment{kMonday, 17 * 60}), 3),
      records::AttendanceRecordOf(amyCorrected, 0)};
  ASSERT_TRUE(open()->replaceContents(contents));
  const auto ids = [](records::AttendanceStore& attendance, const platform::CalendarDate& from) {
    const auto recent = attendance.recent(from);
    EXPECT_TRUE(recent) << recent.message();
    std::vector<std::uint32_t> out;
    for (const Visit& v : recent ? *recent : std::vector<Visit>{}) out.push_back(v.id);
    return out;
  };
  const auto door = open();
  EXPECT_EQ(ids(door->attendance(), kMonday), (std::vector<std::uint32_t>{0, 2, 3}));
  EXPECT_EQ(ids(door->attendance(), kTuesday), (std::vector<std::uint32_t>{2}));

  const auto dan = records::SignIn(door->attendance(), "DAN", {kTuesday, 9 * 60}, "MOM", false);
  ASSERT_TRUE(dan) << dan.message();
  EXPECT_EQ(dan->id, 7u);
  const auto eve = records::SignIn(door->attendance(), "EVE", {kTuesday, 9 * 60}, "MOM", false);
  ASSERT_TRUE(eve) << eve.message();
  EXPECT_EQ(eve->id, 8u);
  const auto now = open()->contents();
  ASSERT_TRUE(now) << now.message();
  ASSERT_EQ(now->attendance.size(), 9u);
  EXPECT_EQ(now->attendance[6], records::IndexRecordOf({kTuesday, 6, {2}}));

  const auto later = open();
  EXPECT_EQ(ids(later->attendance(), kTuesday), (std::vector<std::uint32_t>{2, 7, 8}));
  EXPECT_EQ(ids(later->attendance(), kMonday), (std::vector<std::uint32_t>{0, 2, 3, 7, 8}));
}

INSTANTIATE_TEST_SUITE_P(BothStores, RecentVisitsTest,
                         ::testing::Values(db_test::StoreKind::Folder,
                                           db_test::StoreKind::Database),
                         db_test::StoreKindName);

}  // namespace
