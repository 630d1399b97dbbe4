// The weekly-hours window of an hourly child opens with the hours signed in and out at the
// door in the week of the invoice, on the days no earlier invoice billed.
#include <gtest/gtest.h>

#include <string>

#include "ledger/reversal.h"
#include "records/attendance_file.h"
#include "tests/billing/accounts_fixture.h"

namespace billing_test {
namespace {

records::Moment On(int month, int day, int hour, int minute) {
  return {{1996, month, day}, hour * 60 + minute};
}

class AttendedHoursTest : public AccountsTest {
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
  // What the window's bottom border says between its corners.
  std::string bottomLine() const {
    std::string text = shownAt(31, 21, 22);
    std::erase(text, '\xCD');
    return text;
  }
  // The invoice of this week's hours as the window fills them, ended with F10.
  void invoiceOfTheWeek() {
    press(key::F10);  // the window, as Continue
    press(key::F10);
    invoice();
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

// The first invoice of the week, on Wednesday, bills Monday to Wednesday; the next one, of
// the whole week, fills in only Thursday and names the days billed (Tuesday's visit, typed
// in after the first, is billed with them). Friday's long visit waits for the office and
// Saturday's was left open: neither is billed.
TEST_F(AttendedHoursTest, ASecondInvoiceOfTheWeekFillsOnlyTheDaysNotBilled) {
  haveChildren({Child("AMY SMITH", 2.5L, "HOURLY")});
  startAccounts({{"AMY SMITH", 0}});
  visit("AMY SMITH", On(9, 30, 8, 0), On(9, 30, 16, 30));
  visit("AMY SMITH", On(10, 2, 8, 0), On(10, 2, 10, 0));
  clock.set({1996, 10, 2, 17, 0, 0});
  invoiceOfTheWeek();
  ASSERT_EQ(entries().size(), 2u);
  EXPECT_EQ(entries()[1].billed, (ledger::Billed{ledger::ChargeKind::Tuition,
                                                 "AMY SMITH",
                                                 {1996, 9, 30},
                                                 {1996, 10, 2},
                                                 ledger::Money::Cents(2625)}));

  visit("AMY SMITH", On(10, 1, 9, 0), On(10, 1, 11, 0));  // typed in late: Tuesday is billed
  visit("AMY SMITH", On(10, 3, 8, 0), On(10, 3, 12, 0));
  visit("AMY SMITH", On(10, 4, 6, 0), On(10, 4, 19, 0));
  visit("AMY SMITH", On(10, 5, 8, 0), std::nullopt);
  // On Monday the invoice of last week: its Through date opens the window on that week.
  clock.set({1996, 10, 7, 9, 0, 0});
  const auto lastWeek = [&] {
    press(key::F10);  // this week's window, empty
    press(key::Tab);
    type("09301996");
    type("10061996");
    press(key::F10);
  };
  lastWeek();
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(days(), "|||4.00||||");
  testing_support::ExpectGolden("billing/weekly_hours_billed.txt",
                                testing_support::ScreenGoldenText(backend.shown()));

  lastWeek();
  press(key::F10);  // last week's window
  press(key::F10);
  invoice();
  ASSERT_EQ(entries().size(), 3u);
  EXPECT_EQ(entries()[2].billed, (ledger::Billed{ledger::ChargeKind::Tuition,
                                                 "AMY SMITH",
                                                 {1996, 10, 3},
                                                 {1996, 10, 3},
                                                 ledger::Money::Cents(1000)}));
}

TEST_F(AttendedHoursTest, AReversedChargeFreesItsDays) {
  haveChildren({Child("AMY SMITH", 2.5L, "HOURLY")});
  startAccounts({{"AMY SMITH", 0}});
  visit("AMY SMITH", On(9, 30, 8, 0), On(9, 30, 16, 30));
  visit("AMY SMITH", On(10, 1, 7, 45), On(10, 1, 12, 0));
  invoiceOfTheWeek();
  ASSERT_EQ(entries().size(), 2u);
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(days(), "|||||||");
  EXPECT_EQ(bottomLine(), "Billed: Mon Tue");

  const auto reversal =
      ledger::ReversalOf(ledgerNow(), entries()[1].number, {1996, 10, 4}, "wrong");
  ASSERT_TRUE(reversal) << reversal.message();
  change({{*reversal}, {}});
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(days(), "8.50|4.25||||||");
  EXPECT_EQ(bottomLine(), "");
}

// Another workstation bills Monday while the window is open: the invoice stores nothing.
TEST_F(AttendedHoursTest, HoursBilledMeanwhileAreNotBilledAgain) {
  haveChildren({Child("AMY SMITH", 2.5L, "HOURLY")});
  startAccounts({{"AMY SMITH", 0}});
  visit("AMY SMITH", On(9, 30, 8, 0), On(9, 30, 16, 30));
  const std::string before = childFile();
  backend.pushHappening([&] {
    ledger::Entry charge;
    charge.date = {1996, 10, 4};
    charge.kind = ledger::EntryKind::Charge;
    charge.child = "AMY SMITH";
    charge.amount = ledger::Money::Cents(2125);
    charge.billed = ledger::Billed{
        ledger::ChargeKind::Tuition, "AMY SMITH", {1996, 9, 30}, {1996, 9, 30}, charge.amount};
    change({{charge}, {}});
  });
  press(key::F10);
  press(key::F10);
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_TRUE(shows("The hours of Mon were billed meanwhile")) << backend.shown().textDump();
  EXPECT_EQ(entries().size(), 2u);  // the opening and the other workstation's charge
  EXPECT_EQ(childFile(), before);
  EXPECT_TRUE(printer->jobs().empty());
}

}  // namespace
}  // namespace billing_test
