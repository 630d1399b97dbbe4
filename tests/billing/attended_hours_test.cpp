// The weekly-hours window of an hourly child opens with the hours signed in and out at the
// door in the week of the invoice.
#include <gtest/gtest.h>

#include "records/attendance_file.h"
#include "tests/billing/billing_fixture.h"

namespace billing_test {
namespace {

records::Moment On(int month, int day, int hour, int minute) {
  return {{1996, month, day}, hour * 60 + minute};
}

class AttendedHoursTest : public BillingTest {
 protected:
  AttendedHoursTest() { clock.set({1996, 10, 4, 17, 0, 0}); }  // Friday
  void visit(const std::string& name, records::Moment in, std::optional<records::Moment> out) {
    auto v = records::SignIn(store, name, in, "Jane", false);
    ASSERT_TRUE(v.ok());
    if (out) {
      ASSERT_TRUE(records::SignOut(store, v->id, *out, "Jane", false).ok());
    }
  }
  // The seven day fields of the window as shown, without their blanks.
  std::string days() const {
    std::string out;
    for (int d = 0; d < 7; ++d) {
      for (const char c : shownAt(44, 6 + 2 * d, 8))
        if (c != ' ') out += c;
      out += "|";
    }
    return out;
  }
  records::AttendanceFile store{dir.path()};
};

TEST_F(AttendedHoursTest, TheWeekOfTheInvoiceIsFilledDayByDay) {
  haveChildren({Child("AMY SMITH", 2.5L, "HOURLY")});
  visit("AMY SMITH", On(9, 29, 9, 0), On(9, 29, 10, 0));  // the Sunday before
  visit("AMY SMITH", On(9, 30, 8, 0), On(9, 30, 16, 30));
  visit("AMY SMITH", On(10, 1, 7, 45), On(10, 1, 12, 0));
  visit("BEN JONES", On(10, 2, 8, 0), On(10, 2, 9, 0));
  visit("AMY SMITH", On(10, 3, 22, 0), On(10, 4, 6, 30));  // across midnight
  visit("AMY SMITH", On(10, 4, 16, 0), std::nullopt);      // still here
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(days(), "8.50|4.25||2.00|6.50|||");

  type("9");  // the first keystroke still replaces the value
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(days(), "9|4.25||2.00|6.50|||");
}

// Jack's visit from Friday 08:20 to Monday 08:10 (71.83 hours) waits for the office, and a
// visit left open since Tuesday adds nothing: only Thursday's closed visit counts.
TEST_F(AttendedHoursTest, OpenAndOverlongVisitsAreLeftOut) {
  haveChildren({Child("AMY SMITH", 2.5L, "HOURLY")});
  visit("AMY SMITH", On(9, 27, 8, 20), On(9, 30, 8, 10));
  visit("AMY SMITH", On(10, 1, 8, 0), std::nullopt);
  visit("AMY SMITH", On(10, 3, 8, 0), On(10, 3, 12, 0));
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(days(), "|||4.00||||");
}

// A Through date of last week bills last week's hours: the window opens again on that week.
TEST_F(AttendedHoursTest, TheThroughDatesWeekIsTheInvoicesWeek) {
  haveChildren({Child("AMY SMITH", 2.5L, "HOURLY")});
  visit("AMY SMITH", On(9, 24, 8, 0), On(9, 24, 12, 0));
  visit("AMY SMITH", On(10, 1, 8, 0), On(10, 1, 10, 0));
  const auto lastWeek = [&] {
    press(key::F10);  // this week's hours, as Continue
    press(key::Tab);
    type("09231996");
    type("09291996");
    press(key::F10);
  };
  lastWeek();
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(days(), "|4.00||||||");

  lastWeek();
  press(key::F10);  // last week's hours
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(shownAt(25, 7, 5), " 4.00");
}

TEST_F(AttendedHoursTest, WithoutVisitsTheWindowOpensEmpty) {
  haveChildren({Child("AMY SMITH", 2.5L, "HOURLY")});
  visit("BEN JONES", On(10, 2, 8, 0), On(10, 2, 9, 0));
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(days(), "|||||||");
}

}  // namespace
}  // namespace billing_test
