/*
 * Checks two things the door's list rests on: which of a child's visits stands for today, and how
 * the rows for the children are built from a roster, a set of visits and a date. The first is a
 * table of cases run through one parameterized test, each naming the place of the visit expected.
 * The others build a small roster and look at the rows' text or count. The date is passed in each
 * time, so no clock is involved.
 */
#include "attendance/door_lines.h"

#include <gtest/gtest.h>

namespace attendance {
namespace {

// Times are minutes from midnight: hourIn 8 becomes 480, and a visit with a dayOut ends at 17:00,
// 1020. Without a dayOut the visit stays open.
records::Visit Stay(int dayIn, std::optional<int> dayOut, int hourIn = 8) {
  records::Visit v;
  v.childName = "Amy Smith";
  v.in = {{1996, 9, dayIn}, hourIn * 60};
  if (dayOut) v.out = records::Moment{{1996, 9, *dayOut}, 17 * 60};
  return v;
}

struct TodaysVisitCase {
  const char* what;
  std::vector<records::Visit> visits;  // in the order opened
  int expected;                        // place among them, -1 for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type; a failing case is then named by its words.
void PrintTo(const TodaysVisitCase& c, std::ostream* os) {
  *os << c.what;
}

class TodaysVisitTest : public ::testing::TestWithParam<TodaysVisitCase> {};

// Today is the 16th.
TEST_P(TodaysVisitTest, IsTheOpenVisitElseTheLastOfToday) {
  const TodaysVisitCase& c = GetParam();
  const records::Visit* found = TodaysVisit(c.visits, {1996, 9, 16});
  // The place comes from pointer subtraction, which holds only because the visit found lies inside
  // c.visits itself; a pointer to a copy would make it meaningless.
  EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - c.visits.data()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TodaysVisitTest,
    ::testing::Values(
        TodaysVisitCase{"no visit", {}, -1},
        TodaysVisitCase{"an earlier day's, closed", {Stay(13, 13)}, -1},
        TodaysVisitCase{"open since an earlier day", {Stay(13, 13), Stay(15, std::nullopt)}, 1},
        TodaysVisitCase{"begun yesterday, ended today", {Stay(15, 16)}, 0},
        TodaysVisitCase{"the last of today's", {Stay(16, 16, 7), Stay(16, 16, 12)}, 1},
        TodaysVisitCase{
            "open before a closed one of today", {Stay(16, std::nullopt, 12), Stay(16, 16, 7)}, 0},
        TodaysVisitCase{
            "today's closed one before one left open", {Stay(15, std::nullopt), Stay(16, 16)}, 1},
        TodaysVisitCase{"today's open one before one left open",
                        {Stay(15, std::nullopt), Stay(16, std::nullopt)},
                        1}));

// A visit left open since Friday shows since when, its room taken from the allergies.
TEST(DoorLinesTest, AVisitLeftOpenSaysSinceWhen) {
  records::Roster roster;
  records::ChildRecord child = records::ChildRecord::NewChild();
  child.setPadded(records::child::childName, "Amy Smith");
  child.setCut(records::child::allergies, "Peanuts");
  roster.addRecord(child);
  const records::Visit friday = Stay(13, std::nullopt);  // Friday Sep 13, 1996
  const auto lines = DoorLines(roster, {friday}, {1996, 9, 16});
  ASSERT_EQ(lines.size(), 1u);
  // The weekday moves the allergies from offset 38 in the row to 41, as the same visit seen on its
  // own day shows below.
  EXPECT_EQ(lines[0].text.substr(25, 19), "  IN Fri 08:00  Pea");
  EXPECT_EQ(lines[0].text.size(), 76u);
  EXPECT_EQ(DoorLines(roster, {friday}, {1996, 9, 13})[0].text.substr(25, 16), "  IN 08:00   Pea");
}

// A child stays on the door's list to the end of the End Date's day; a date that is no real
// date ends nothing.
TEST(DoorLinesTest, ListTheChildrenWhoseEndDateHasNotPassed) {
  struct Case {
    const char* endDigits;
    bool listed;
  } cases[] = {
      {"", true},         {"09151996", false}, {"09161996", true},
      {"09171996", true}, {"02301996", true},  {"12311995", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endDigits);
    records::Roster roster;
    records::ChildRecord child = records::ChildRecord::NewChild();
    child.setPadded(records::child::childName, "Amy Smith");
    child.setCut(records::child::endDate, c.endDigits);
    roster.addRecord(child);
    const std::vector<DoorLine> lines = DoorLines(roster, {}, {1996, 9, 16});
    EXPECT_EQ(lines.size(), c.listed ? 1u : 0u);
  }
}

}  // namespace
}  // namespace attendance
