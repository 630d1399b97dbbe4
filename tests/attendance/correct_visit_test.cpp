// Attendance, Correct a visit: the visits to mend listed first, a visit's times corrected or
// the visit voided with a reason, and a visit of any child and date typed in.
#include "records/visit_corrections.h"
#include "records/visit_standing.h"
#include "tests/attendance/door_fixture.h"

namespace attendance_test {
namespace {

// Amy was signed in on Friday the 13th and never out; it is Monday the 16th.
struct CorrectVisitTest : DoorTest {
  CorrectVisitTest() {
    EXPECT_TRUE(records::SignIn(store, "Amy Smith", At(13, 8, 20), "Jane Smith", false));
  }
};

TEST_F(CorrectVisitTest, TheVisitsToMendComeFirstAndAReasonIsNeeded) {
  EXPECT_TRUE(runOut([&] { attendance::RunCorrectVisit(state); }));
  EXPECT_TRUE(shows("Correct a visit: 1 to mend"));
  EXPECT_TRUE(shows("Amy Smith                  09/13/1996  08:20-open    open"));

  press(key::Down);
  press(key::Enter);
  press(key::Tab);
  type("1700");
  press(key::F10);  // no reason yet: refused
  press(key::Enter);
  press(key::Tab, 3);
  type("Mother collected her, told us Monday");
  press(key::F10);
  attendance::RunCorrectVisit(state);
  const auto v = visits();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].out, At(13, 17, 0));
  EXPECT_EQ(v[0].reason, "Mother collected her, told us Monday");
  EXPECT_EQ(records::StandingOf(v[0], {1996, 9, 16}), records::Standing::Closed);
}

TEST_F(CorrectVisitTest, F8VoidsTheVisitWithItsReason) {
  press(key::Down);
  press(key::Enter);
  press(key::Tab, 4);
  type("Signed in by mistake");
  press(key::F8);
  attendance::RunCorrectVisit(state);
  const auto v = visits();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_TRUE(v[0].voided);
  EXPECT_EQ(v[0].reason, "Signed in by mistake");
  EXPECT_TRUE(v[0].here());
}

TEST_F(CorrectVisitTest, AVisitOfAnyChildAndDayIsTypedIn) {
  press(key::Enter);  // any child, any date
  type("cal");
  press(key::Enter);
  type("09121996");
  press(key::Enter);
  press(key::Enter);  // a visit not signed in at the door
  type("0800");
  press(key::Tab);
  type("1200");
  press(key::Tab);
  type("Ray Young");
  press(key::F10);
  attendance::RunCorrectVisit(state);
  const auto v = visits();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].childName, "Cal Young");
  EXPECT_EQ(v[1].in, At(12, 8, 0));
  EXPECT_EQ(v[1].out, At(12, 12, 0));
  EXPECT_EQ(v[1].broughtBy, "Ray Young");
  EXPECT_TRUE(v[1].corrected);
}

// Cal signed in by mistake and voided: the door shows him out of the building and signs him
// in, not out.
TEST_F(CorrectVisitTest, AVoidedSignInLeavesTheChildToBeSignedIn) {
  const auto wrong = records::SignIn(store, "Cal Young", At(16, 8, 0), "Ray Young", false);
  ASSERT_TRUE(wrong);
  ASSERT_TRUE(records::VoidVisit(store, wrong->id, "It was Ben"));
  press(key::Down);  // Cal, after Amy
  press(key::Enter);
  press(key::Enter);  // his father
  press(key::Esc);
  attendance::RunSignInOut(state);
  const auto v = visits();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_TRUE(v[1].voided);
  EXPECT_EQ(v[2].childName, "Cal Young");
  EXPECT_TRUE(v[2].here());
}

}  // namespace
}  // namespace attendance_test
