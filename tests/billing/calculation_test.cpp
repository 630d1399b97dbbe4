// The amounts the invoice keeps in step on Tab and F10, case by case.
#include <gtest/gtest.h>

#include "billing/invoice.h"
#include "tests/billing/billing_fixture.h"

namespace billing_test {
namespace {

using Item = billing::InvoiceItem;

// The texts expected in Amount Due, Total and Balance Owed once a key is handled. They are
// compared as text, so an empty field and "0.00" are different results.
struct Shown {
  std::string due, total, balance;
};

struct Step {
  int key;
  std::string paid;  // typed into Amount Paid before the key; "-" leaves it
  Shown after;
};

// A child's rate and unit, the texts the fields start with, and the keys handled in order on one
// form, so each step starts from the amounts the step before it left.
struct Case {
  const char* name;
  long double rate;
  std::string unit;
  std::string hours, due, pastDue;
  std::vector<Step> steps;
};

class CalculationTest : public BillingTest {};

TEST_F(CalculationTest, AmountsTabByTab) {
  const Case cases[] = {
      {"weekly 85.00 with 10.00 past due",
       85.0L,
       "WEEKLY",
       "",
       "85.00",
       "10.00",
       {{key::Tab, "-", {"85.00", "95.00", "95.00"}},
        {key::Tab, "50", {"85.00", "95.00", "45.00"}},
        {key::F10, "-", {"85.00", "95.00", "45.00"}}}},
      {"hourly 2.50 with 40 hours: the first Tab shows the new due with the old total",
       2.5L,
       "HOURLY",
       "40.00",
       "0.00",
       "0.00",
       {{key::Tab, "-", {"100.00", "0.00", "0.00"}},
        {key::Tab, "-", {"100.00", "100.00", "100.00"}}}},
      {"hourly, F10 before any Tab and then the last call with Tab",
       2.5L,
       "HOURLY",
       "40.00",
       "0.00",
       "0.00",
       {{key::F10, "-", {"100.00", "0.00", "0.00"}},
        {key::Tab, "-", {"100.00", "100.00", "100.00"}}}},
      {"10.33 hours at 2.35",
       2.35L,
       "HOURLY",
       "10.33",
       "0.00",
       "0.00",
       {{key::Tab, "-", {"24.28", "0.00", "0.00"}}}},
      {"0.50 hours at 1.05 is 0.525, half up on the exact decimal (the binary product is less)",
       1.05L,
       "HOURLY",
       "0.50",
       "0.00",
       "0.00",
       {{key::Tab, "-", {"0.53", "0.00", "0.00"}}}},
      {"paid above the total gives a negative balance",
       0.0L,
       "WEEKLY",
       "",
       "100.00",
       "0.00",
       {{key::Tab, "120", {"100.00", "100.00", "-20.00"}}}},
      {"a negative past due is carried",
       0.0L,
       "WEEKLY",
       "",
       "85.00",
       "-20.00",
       {{key::Tab, "-", {"85.00", "65.00", "65.00"}}}},
      {"Hourly is paid by the hour",
       2.5L,
       "Hourly",
       "4.00",
       "7.00",
       "0.00",
       {{key::Tab, "-", {"10.00", "7.00", "7.00"}}}},
      {"a lone H is paid by the hour",
       2.5L,
       "H",
       "4.00",
       "7.00",
       "0.00",
       {{key::Tab, "-", {"10.00", "7.00", "7.00"}}}},
      {"hourly in lower case is not",
       2.5L,
       "hourly",
       "4.00",
       "7.00",
       "0.00",
       {{key::Tab, "-", {"7.00", "7.00", "7.00"}}}},
      {"an empty unit is not",
       2.5L,
       "",
       "4.00",
       "7.00",
       "0.00",
       {{key::Tab, "-", {"7.00", "7.00", "7.00"}}}},
      {"Hourly with an empty Hours Watched reads 0 hours",
       2.5L,
       "Hourly",
       "",
       "0.00",
       "0.00",
       {{key::Tab, "-", {"0.00", "0.00", "0.00"}}}},
      {"amounts that do not fit are kept whole",
       0.0L,
       "WEEKLY",
       "",
       "999.99",
       "999.99",
       {{key::Tab, "-", {"999.99", "1999.98", "1999.98"}},
        {key::Tab, "-", {"999.99", "1999.98", "1999.98"}}}},
      {"text that is no number reads as 0",
       0.0L,
       "WEEKLY",
       "",
       "-",
       "12.50",
       {{key::Tab, "-", {"-", "12.50", "12.50"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const records::ChildRecord child = Child("AMY", c.rate, c.unit);
    // A new form for each case keeps the amounts and the paid text of one case out of the next.
    billing::InvoiceForm invoice(ui, billing::InvoiceFormItems());
    invoice.setValue(Item::HoursWatched, c.hours);
    invoice.setValue(Item::AmountDue, c.due);
    invoice.setValue(Item::AmountPastDue, c.pastDue);
    for (const Step& step : c.steps) {
      // Amount Paid keeps its text where the step says "-", which is why the third step of the
      // first case still shows a balance of 45.00.
      if (step.paid != "-") invoice.setValue(Item::AmountPaid, step.paid);
      billing::InvoiceKeyHook(invoice, child, step.key);
      EXPECT_EQ(invoice.value(Item::AmountDue), step.after.due);
      EXPECT_EQ(invoice.value(Item::Total), step.after.total);
      EXPECT_EQ(invoice.value(Item::BalanceOwed), step.after.balance);
    }
  }
}

// Tab would change these starting values, since 40.00 hours at 2.50 make 100.00, so an unchanged
// 1.00 shows that the key was passed over. One form goes through all the keys, so a change made by
// an early key can fail the later checks too.
TEST_F(CalculationTest, OtherKeysChangeNoAmount) {
  const records::ChildRecord child = Child("AMY", 2.5L, "HOURLY");
  billing::InvoiceForm invoice(ui, billing::InvoiceFormItems());
  invoice.setValue(Item::HoursWatched, "40.00");
  invoice.setValue(Item::AmountDue, "1.00");
  invoice.setValue(Item::AmountPastDue, "2.00");
  for (int k : {key::ShiftTab, key::Enter, key::Left, key::Right, key::Up, key::Down,
                key::LeftClick, key::Esc, key::F1, static_cast<int>('5')}) {
    billing::InvoiceKeyHook(invoice, child, k);
    EXPECT_EQ(invoice.value(Item::AmountDue), "1.00") << k;
    EXPECT_EQ(invoice.value(Item::Total), "") << k;
    EXPECT_EQ(invoice.value(Item::BalanceOwed), "") << k;
  }
}

TEST(AmountFields, ReadAsSixByteRealsAndShownWithTwoDecimals) {
  EXPECT_EQ(billing::ReadAmount("  "), 0.0L);
  EXPECT_EQ(billing::ReadAmount("abc"), 0.0L);
  EXPECT_EQ(billing::ReadAmount("-"), 0.0L);
  EXPECT_EQ(billing::ReadAmount("12.5"), 12.5L);
  // 0.1 has no exact binary form, so this equality needs the reading to be rounded to the six-byte
  // real; a value kept in extended precision would differ.
  EXPECT_EQ(billing::ReadAmount("0.1"),
            records::DecodeReal48({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}));
  EXPECT_EQ(billing::AmountFieldText(24.2755L), "24.28");
  // A negative amount that rounds to zero loses its minus sign.
  EXPECT_EQ(billing::AmountFieldText(-0.001L), "0.00");
  EXPECT_EQ(billing::AmountFieldText(1234.567L), "1234.57");
}

TEST(WeeklyTotal, SevenDaysAddedInExtendedPrecisionThenStoredAsASixByteReal) {
  // The empty seventh day counts as 0: four days of 8 and one of 7.5 make 39.50.
  EXPECT_EQ(billing::AmountFieldText(billing::WeeklyTotal({"8", "8", "8", "8", "7.5", "0", ""})),
            "39.50");
  // Seven tenths: each a six-byte real, summed in extended precision, rounded once.
  const long double tenth = billing::ReadAmount("0.1");
  long double sum = 0;
  for (int d = 0; d < 7; ++d) sum += tenth;
  const long double total = billing::WeeklyTotal({"0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1"});
  // The total and the plain sum differ in extended precision but must encode to the same six
  // bytes, because the total is that sum rounded at the end. Rounding after each addition could
  // drift from it.
  EXPECT_EQ(records::EncodeReal48(total), records::EncodeReal48(sum));
  EXPECT_NE(total, sum);  // the sum itself needs more than six bytes
  EXPECT_EQ(billing::AmountFieldText(total), "0.70");
}

}  // namespace
}  // namespace billing_test
