// What the invoice refuses before it stores a payment: a period that is no real one, a
// Through before its start, negative hours; and what it says of a rate it cannot bill.
#include <gtest/gtest.h>

#include "tests/billing/billing_fixture.h"

namespace billing_test {
namespace {

class InvoiceChecksTest : public BillingTest {
 protected:
  // Types the two period dates from Childs Name and presses F10.
  void period(const std::string& from, const std::string& through) {
    press(key::Tab);
    type(from);
    if (from.size() < 8) press(key::Tab);  // a full date passes the next digit on by itself
    type(through);
    press(key::F10);
  }
  std::string bottomLine() const { return shownAt(13, 25, 68); }
};

TEST_F(InvoiceChecksTest, APeriodThatIsNoRealDateOrRunsBackwardsIsRefused) {
  const char* notReal = "Not A Real Date: Type MM/DD/YYYY Or Clear It";
  const char* backwards = "Through Is Before The Period Covered: Mend One Of Them";
  struct Case {
    const char* from;
    const char* through;
    const char* refusal;  // on the bottom line; nullptr: stored
    int cursorCol;        // the field that keeps or takes back the cursor
  };
  const Case cases[] = {
      {"02301997", "01031997", notReal, 25},
      {"09231996", "13011996", notReal, 50},
      {"09231996", "09201996", backwards, 50},
      {"12301996", "01031996", backwards, 50},
      {"0923", "", notReal, 25},
      {"02291997", "", notReal, 25},
      {"", "0927", notReal, 50},
      {"02291996", "03011996", nullptr, 0},
      {"09231996", "09231996", nullptr, 0},
      {"09231996", "", nullptr, 0},
      {"", "", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " through " + c.through);
    const records::ChildRecord child = Child("AMY SMITH", 85.0L, "WEEKLY");
    haveChildren({child});
    const int bells = backend.bells();
    period(c.from, c.through);
    if (c.refusal) {
      EXPECT_TRUE(runOut([&] { invoice(); }));
      EXPECT_EQ(bottomLine().find(c.refusal), 0u) << bottomLine();
      EXPECT_GE(backend.bells() - bells, 1);
      EXPECT_EQ(backend.shown().cursorRow(), 5);
      EXPECT_GE(backend.shown().cursorCol(), c.cursorCol);
      EXPECT_LT(backend.shown().cursorCol(), c.cursorCol + 10);
      EXPECT_EQ(childFile(), Bytes(child));
      EXPECT_TRUE(printer->allBytes().empty());
    } else {
      invoice();
      EXPECT_EQ(records::ReadString(state.currentChild.slot(1), records::payment::periodFrom),
                c.from);
      EXPECT_EQ(childFile(), Bytes(state.currentChild));
    }
  }
}

TEST_F(InvoiceChecksTest, ARefusedDatePutRightIsStored) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY")});
  period("09231996", "09201996");
  type("09271996");  // the cursor is back at the start of Through
  press(key::F10);
  invoice();
  EXPECT_EQ(records::ReadString(state.currentChild.slot(1), records::payment::periodThrough),
            "09271996");
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_NE(printer->jobs()[0].find("09/23/1996  Through   : 09/27/1996"), std::string::npos);
}

// The minus sign is refused aloud in the weekly hours and in Hours Watched.
TEST_F(InvoiceChecksTest, NegativeHoursAreRefused) {
  haveChildren({Child("BEN JONES", 2.5L, "HOURLY")});
  const int bells = backend.bells();
  enterWeek({"-8", "8", "", "", "", "", ""});
  press(key::Tab, 3);  // Hours Watched
  type("-");
  EXPECT_TRUE(runOut([&] { invoice(); }));
  EXPECT_EQ(backend.bells() - bells, 2);
  EXPECT_EQ(shownAt(25, 7, 5), "16.00");

  enterWeek({"-8", "8", "", "", "", "", ""});
  press(key::F10);
  invoice();
  EXPECT_EQ(records::ReadSingle(state.currentChild.slot(1), records::payment::hours), 8.0f);
  EXPECT_EQ(state.currentChild.balanceOwed(), 40.0L);
}

// A rate unit that is neither word bills no rate: the bottom line says so while the
// invoice is open; the two words say nothing.
TEST_F(InvoiceChecksTest, ARateUnitThatIsNeitherWordIsNamedOnTheBottomLine) {
  const std::string note = "The rate unit is neither HOURLY nor WEEKLY: the rate is not billed";
  for (const char* unit : {"Hourly", "hourly", "H", "weekly", "WEEKL", "", "HOURLY", "WEEKLY"}) {
    SCOPED_TRACE(unit);
    services::DrawFrame(ui);
    haveChildren({Child("AMY SMITH", 85.0L, unit)});
    EXPECT_TRUE(runOut([&] { invoice(); }));
    const bool word = std::string(unit) == "HOURLY" || std::string(unit) == "WEEKLY";
    EXPECT_EQ(bottomLine().find(note) == 0, !word) << bottomLine();
  }
}

}  // namespace
}  // namespace billing_test
