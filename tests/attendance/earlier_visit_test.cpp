// Signing in a child whose visit of Friday is still open: the door asks first whether to
// close that visit at a time typed now, or to leave it open.
#include "records/visit_standing.h"
#include "tests/attendance/door_fixture.h"

namespace attendance_test {
namespace {

// Amy was signed in on Friday the 13th and never out; it is Monday the 16th.
struct EarlierVisitTest : DoorTest {
  EarlierVisitTest() {
    EXPECT_TRUE(records::SignIn(store, "Amy Smith", At(13, 8, 20), "Jane Smith", false));
  }
};

TEST_F(EarlierVisitTest, TheListSaysSinceWhenAndEnterAsksBeforeSigningIn) {
  press(key::Esc);
  attendance::RunSignInOut(state);
  EXPECT_TRUE(shows("Amy Smith                  IN Fri 08:20  PEANUTS"));

  press(key::Enter);  // Amy
  EXPECT_TRUE(runOut([&] { attendance::RunSignInOut(state); }));
  EXPECT_TRUE(shows("in since Fri 09/13/1996 08:20, never out."));
}

TEST_F(EarlierVisitTest, ATimeTypedClosesFridaysVisitFlaggedAndSignsAmyIn) {
  press(key::Enter);  // Amy
  type("1700");
  press(key::Enter);
  press(key::Enter);  // her father
  press(key::Esc);
  attendance::RunSignInOut(state);
  const auto v = visits();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].out, At(13, 17, 0));
  EXPECT_EQ(records::StandingOf(v[0], {1996, 9, 16}), records::Standing::Flagged);
  EXPECT_EQ(v[1].in, At(16, 8, 5));
  EXPECT_EQ(v[1].broughtBy, "Bob Smith");
  EXPECT_TRUE(v[1].here());
}

TEST_F(EarlierVisitTest, BlankLeavesFridaysVisitOpenAndEscSignsNobodyIn) {
  // In this order: only the last one writes.
  const struct {
    const char* what;
    std::vector<int> keys;
    std::size_t visits;
  } cases[] = {
      {"Esc on the question", {key::Enter, key::Esc, key::Esc}, 1},
      {"a time before the time in, then Esc",
       {key::Enter, '0', '8', '0', '0', key::Enter, key::Esc, key::Esc},
       1},
      {"blank", {key::Enter, key::Enter, key::Enter, key::Esc}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const int k : c.keys) press(k);
    attendance::RunSignInOut(state);
    const auto v = visits();
    ASSERT_EQ(v.size(), c.visits);
    EXPECT_TRUE(v[0].here());
    EXPECT_EQ(v.back().in, c.visits == 2 ? At(16, 8, 5) : At(13, 8, 20));
  }
}

}  // namespace
}  // namespace attendance_test
