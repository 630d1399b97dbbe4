// Open, flagged, corrected and voided visits, run against both stores: what counts towards
// a day's hours, and the office's corrections kept with their reasons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "records/visit_corrections.h"
#include "records/visit_standing.h"
#include "store/folder_store.h"
#include "store/pg_schema.h"
#include "store/pg_store.h"
#include "tests/db/both_stores.h"
#include "tests/db/test_database.h"
#include "tests/support/temp_dir.h"

namespace {

using records::Moment;

using Kind = db_test::StoreKind;

// These are the Friday and the Monday on either side of one weekend. They fall in different weeks,
// the Friday in the week that began on 28 December 2026, so tests about both visits must ask for
// two weeks.
constexpr platform::CalendarDate kFriday{2027, 1, 1}, kMonday{2027, 1, 4};

class VisitCorrectionTest : public db_test::BothStoresTest {
 protected:
  // Opens the store anew for each reading, so a test sees what was stored and not what its own
  // door or office handle may hold. The checks are EXPECT because ASSERT returns without a value
  // and cannot be used in a function that returns one.
  std::vector<records::Visit> visits() const {
    auto reading = open()->attendance().read();
    EXPECT_TRUE(reading) << reading.message();
    EXPECT_TRUE(reading->unreadable.empty());
    return reading ? reading->visits : std::vector<records::Visit>{};
  }
};

// Jack signed in on Friday and never out: on Monday he is signed in anew, not out, and
// neither visit adds a minute to a week's hours until one is closed.
TEST_P(VisitCorrectionTest, AVisitLeftOpenOverTheWeekendIsNeitherClosedNorBilled) {
  auto door = open();
  // Times are minutes since midnight: 8 * 60 + 20 is 500, or 08:20.
  const auto friday =
      records::SignIn(door->attendance(), "JACK", {kFriday, 8 * 60 + 20}, "MOM", false);
  ASSERT_TRUE(friday) << friday.message();
  const auto monday =
      records::SignIn(door->attendance(), "JACK", {kMonday, 8 * 60 + 10}, "DAD", false);
  ASSERT_TRUE(monday) << monday.message();
  // The same child on the same day is refused, while Friday's open visit did not stop Monday's
  // sign-in. The message gives the time of the visit that stands, 08:10, not the 09:00 just tried.
  const auto twice = records::SignIn(door->attendance(), "JACK", {kMonday, 9 * 60}, "DAD", false);
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.message(), "JACK was signed in at 08:10 already.");

  const auto all = visits();
  ASSERT_EQ(all.size(), 2u);
  // Both visits lack a time out; the day passed in makes the difference. An open visit of that day
  // is Here, one of an earlier day is Open.
  EXPECT_EQ(records::StandingOf(all[0], kMonday), records::Standing::Open);
  EXPECT_EQ(records::StandingOf(all[1], kMonday), records::Standing::Here);
  // Any day picks its week, so each visit's own week is checked. The extra parentheses keep the
  // comma of the array type from splitting the macro's arguments.
  EXPECT_EQ(records::WeekMinutes(all, kFriday), (std::array<int, 7>{}));
  EXPECT_EQ(records::WeekMinutes(all, kMonday), (std::array<int, 7>{}));
  // Monday's open visit is not one to mend, since the child is still there on the day asked about.
  ASSERT_EQ(records::VisitsToMend(all, kMonday).size(), 1u);
  EXPECT_EQ(records::VisitsToMend(all, kMonday)[0].id, friday->id);
}

// The door closes Friday's visit at a time typed on Monday: flagged for the office, so not
// billed until corrected there; the correction, with its reason, makes it count.
TEST_P(VisitCorrectionTest, AVisitClosedLateAtTheDoorWaitsForTheOfficesCorrection) {
  auto door = open();
  const auto friday =
      records::SignIn(door->attendance(), "JACK", {kFriday, 8 * 60 + 20}, "MOM", false);
  ASSERT_TRUE(friday);
  // One call does both steps: it gives Friday's visit, found by its id, the time out 17:00 and
  // adds the new visit of Monday 08:10.
  const auto monday =
      records::CloseEarlierAndSignIn(door->attendance(), friday->id, {kFriday, 17 * 60}, "JACK",
                                     {kMonday, 8 * 60 + 10}, "DAD", false);
  ASSERT_TRUE(monday) << monday.message();
  auto all = visits();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0].closedAtDoor);
  // 08:20 to 17:00 is 520 minutes, well under twelve hours, so it is the late closing at the door
  // that flags this visit and not its length.
  EXPECT_EQ(records::StandingOf(all[0], kMonday), records::Standing::Flagged);
  // The seven slots run from Monday to Sunday, so slot 4 is Friday. A flagged visit adds 0 there,
  // not its 520 minutes.
  EXPECT_EQ(records::WeekMinutes(all, kFriday)[4], 0);

  auto office = open();
  const auto fixed =
      records::CorrectVisit(office->attendance(), friday->id,
                            {{kFriday, 8 * 60 + 20}, Moment{kFriday, 16 * 60}, {}, "GRANDMA"},
                            "Grandma collected him, said so Monday");
  ASSERT_TRUE(fixed) << fixed.message();
  all = visits();
  EXPECT_FALSE(all[0].closedAtDoor);
  EXPECT_TRUE(all[0].corrected);
  EXPECT_EQ(all[0].collectedBy, "GRANDMA");
  EXPECT_EQ(all[0].reason, "Grandma collected him, said so Monday");
  // The corrected times count, not the door's: 16:00 less 08:20 is 960 - 500 = 460 minutes.
  EXPECT_EQ(records::WeekMinutes(all, kFriday)[4], 7 * 60 + 40);
}

TEST_P(VisitCorrectionTest, AVisitOverTwelveHoursCountsOnlyOnceCorrected) {
  auto door = open();
  const auto in = records::SignIn(door->attendance(), "AMY", {kMonday, 6 * 60}, "MOM", false);
  ASSERT_TRUE(in);
  // 06:00 to 18:01 is 1081 - 360 = 721 minutes, one more than twelve hours.
  ASSERT_TRUE(records::SignOut(door->attendance(), in->id, {kMonday, 18 * 60 + 1}, "MOM", false));
  auto all = visits();
  EXPECT_EQ(records::StandingOf(all[0], kMonday), records::Standing::Flagged);
  EXPECT_EQ(records::WeekMinutes(all, kMonday)[0], 0);
  // The door's F3 leaves it flagged; the office's correction does not.
  ASSERT_TRUE(records::CorrectTimes(door->attendance(), in->id, {kMonday, 6 * 60},
                                    Moment{kMonday, 18 * 60 + 1}));
  EXPECT_EQ(records::StandingOf(visits()[0], kMonday), records::Standing::Flagged);
  // The times are the same as before, so the change from Flagged to Closed comes from the office's
  // correction itself and not from a shorter visit.
  ASSERT_TRUE(records::CorrectVisit(door->attendance(), in->id,
                                    {{kMonday, 6 * 60}, Moment{kMonday, 18 * 60 + 1}, {}, {}},
                                    "Checked: a long day"));
  all = visits();
  EXPECT_EQ(records::StandingOf(all[0], kMonday), records::Standing::Closed);
  // The long day counts in full, all 721 minutes, and is not cut to twelve hours.
  EXPECT_EQ(records::WeekMinutes(all, kMonday)[0], 12 * 60 + 1);
}

TEST_P(VisitCorrectionTest, AVoidedVisitStaysOnFileWithItsReasonAndCountsNowhere) {
  auto office = open();
  // The visit is added complete, with both times and a reason, and is marked as corrected from the
  // start. Without the voiding below it would be a closed visit of 120 minutes.
  const auto added = records::AddVisit(
      office->attendance(), {"AMY", {kMonday, 8 * 60}, Moment{kMonday, 10 * 60}, "MOM", "DAD"},
      "Paper sheet of Monday");
  ASSERT_TRUE(added) << added.message();
  EXPECT_TRUE(added->corrected);
  ASSERT_TRUE(records::VoidVisit(office->attendance(), added->id, "Signed in by mistake"));
  // The second voiding must fail without storing its reason; the check of the reason below would
  // otherwise find "Twice".
  const auto again = records::VoidVisit(office->attendance(), added->id, "Twice");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.message(), "That visit is void already.");
  const auto all = visits();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(all[0].voided);
  // The reason for voiding has replaced the one given when the visit was added.
  EXPECT_EQ(all[0].reason, "Signed in by mistake");
  EXPECT_EQ(all[0].collectedBy, "DAD");
  EXPECT_EQ(records::StandingOf(all[0], kMonday), records::Standing::Voided);
  EXPECT_EQ(records::WeekMinutes(all, kMonday)[0], 0);
}

TEST_P(VisitCorrectionTest,
       ClearingTheTimeOutClearsWhoCollectedAndKeepsTheReasonThroughLaterChanges) {
  auto office = open();
  const auto in = records::SignIn(office->attendance(), "AMY", {kMonday, 8 * 60}, "MOM", false);
  ASSERT_TRUE(in);
  ASSERT_TRUE(records::SignOut(office->attendance(), in->id, {kMonday, 9 * 60}, "DAD", false));
  // The empty second value takes the time out away, which puts the child back in; the name of who
  // collected must go with it, or an open visit would still say DAD.
  ASSERT_TRUE(records::CorrectVisit(office->attendance(), in->id, {{kMonday, 8 * 60}, {}, {}, {}},
                                    "Signed out the wrong child"));
  auto all = visits();
  EXPECT_TRUE(all[0].here());
  EXPECT_EQ(all[0].collectedBy, "");
  // The door's F3 clears it too.
  ASSERT_TRUE(records::SignOut(office->attendance(), in->id, {kMonday, 9 * 60}, "DAD", false));
  ASSERT_TRUE(records::CorrectTimes(office->attendance(), in->id, {kMonday, 8 * 60}, {}));
  EXPECT_EQ(visits()[0].collectedBy, "");
  ASSERT_TRUE(records::SignOut(office->attendance(), in->id, {kMonday, 16 * 60}, "MOM", false));
  all = visits();
  EXPECT_EQ(all[0].collectedBy, "MOM");
  // The reason was given once, at the office's correction. The two sign-outs and the door's change
  // of times since then carry none and must not wipe it.
  EXPECT_EQ(all[0].reason, "Signed out the wrong child");
}

// A sign-in made by mistake, voided, keeps nobody in: the child is signed in anew, and the
// voided visit is not signed out; it counts as ended on its day.
TEST_P(VisitCorrectionTest, AVoidedSignInKeepsNobodyIn) {
  auto door = open();
  const auto wrong = records::SignIn(door->attendance(), "AMY", {kMonday, 8 * 60}, "MOM", false);
  ASSERT_TRUE(wrong);
  // The voiding goes through another opening of the store, while the door was opened before it.
  // The door's next calls must still find the visit void.
  ASSERT_TRUE(records::VoidVisit(open()->attendance(), wrong->id, "Was Ben, not Amy"));
  const auto gone =
      records::SignOut(door->attendance(), wrong->id, {kMonday, 9 * 60}, "MOM", false);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.message(), "That visit is void.");
  // Unlike a second sign-in beside a visit that stands, this one is accepted on the same day,
  // because the void visit no longer holds the child in.
  const auto right = records::SignIn(door->attendance(), "AMY", {kMonday, 9 * 60}, "MOM", false);
  ASSERT_TRUE(right) << right.message();
  // The day's sheet still shows the voided one.
  const auto recent = open()->attendance().recent(kMonday);
  ASSERT_TRUE(recent);
  ASSERT_EQ(recent->size(), 2u);
  EXPECT_TRUE((*recent)[0].voided);
  EXPECT_EQ((*recent)[1].id, right->id);
  // Asked for Tuesday, the list drops the void visit, which ended on Monday, and keeps the 09:00
  // visit, which is still open.
  EXPECT_EQ(open()->attendance().recent({2027, 1, 5})->size(), 1u);
  EXPECT_EQ(visits().size(), 2u);
}

TEST_P(VisitCorrectionTest, RefusedCorrectionsChangeNothing) {
  auto office = open();
  const auto in = records::SignIn(office->attendance(), "AMY", {kMonday, 8 * 60}, "MOM", false);
  ASSERT_TRUE(in);
  // Each case breaks one rule and is otherwise acceptable, so its message can come from that rule
  // alone: a time out of 07:00 before 08:00, a reason of blanks only, and a reason one character
  // over the limit of 66.
  const struct {
    records::VisitCorrection correction;
    std::string reason, message;
  } cases[] = {
      {{{kMonday, 8 * 60}, Moment{kMonday, 7 * 60}, {}, {}},
       "x",
       "The time out is before the time in."},
      {{{kMonday, 8 * 60}, Moment{kMonday, 9 * 60}, {}, {}}, "  ", "A correction needs a reason."},
      {{{kMonday, 8 * 60}, Moment{kMonday, 9 * 60}, {}, {}},
       std::string(67, 'x'),
       "A reason has at most 66 characters."},
  };
  for (const auto& c : cases) {
    const auto refused =
        records::CorrectVisit(office->attendance(), in->id, c.correction, c.reason);
    ASSERT_FALSE(refused) << c.message;
    EXPECT_EQ(refused.message(), c.message);
  }
  // The test has stored a single visit, and 77 stands for an id that is not on file.
  const auto gone = records::VoidVisit(office->attendance(), 77, "x");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.message(), "That visit is no longer in the attendance file.");
  const auto all = visits();
  ASSERT_EQ(all.size(), 1u);
  // The mark would be set if a refused correction had been written even in part.
  EXPECT_FALSE(all[0].corrected);
}

// Every test above runs once for each kind of store and must give the same results and message
// texts on both; the last argument names the runs by their kind.
INSTANTIATE_TEST_SUITE_P(BothStores, VisitCorrectionTest,
                         ::testing::Values(Kind::Folder, Kind::Database), db_test::StoreKindName);

}  // namespace
