// Edit, Billing settings: the settings shown in the form's fields and read back from them,
// the values that are no settings refused with a reason.
#include <gtest/gtest.h>

#include "forms/billing_settings_fields.h"

namespace {

using ledger::BillingSettings;
using ledger::Money;

TEST(BillingSettingsFields, TheFieldsShowTheSettingsAndGiveThemBack) {
  BillingSettings settings;
  // Minutes since midnight: 17 * 60 + 30 = 1050, which the form shows as "1730".
  settings.closing = 17 * 60 + 30;
  settings.grace = 5;
  settings.block = 15;
  settings.blockFee = Money::Cents(500);
  settings.siblingDiscount = 1250;  // 12.5 %
  settings.weeklyWithoutVisits = false;
  const std::vector<std::string> fields = forms::SettingsFields(settings);
  // The order of the fields is fixed, and the indices in the refusal cases below count on it.
  EXPECT_EQ(fields, (std::vector<std::string>{"1730", "5", "15", "5.00", "12.50", "N"}));
  const auto back = forms::SettingsOfFields(fields);
  // Stops here on a refusal, since *back below needs a value.
  ASSERT_TRUE(back) << back.message();
  EXPECT_EQ(*back, settings);
  // Default settings, so a changed default in BillingSettings fails here too.
  EXPECT_EQ(forms::SettingsFields(BillingSettings{}),
            (std::vector<std::string>{"1800", "0", "15", "0.00", "0.00", "Y"}));
}

TEST(BillingSettingsFields, ValuesThatAreNoSettingsAreRefusedSayingWhy) {
  // Must be accepted as it stands, lower-case "y" included, so that each refusal below can come
  // only from the one field replaced.
  const std::vector<std::string> good{"1800", "0", "15", "5.00", "10.00", "y"};
  ASSERT_TRUE(forms::SettingsOfFields(good));
  const struct {
    // Index into the fields, from 0 for the closing time to 5 for Y or N.
    std::size_t field;
    std::string value;
    std::string said;
  } cases[] = {
      {0, "2460", "The closing time is no time of day (HH:MM)."},
      {0, "18  ", "The closing time is no time of day (HH:MM)."},
      {1, "", "The grace is a number of minutes."},
      {2, "0", "A block is at least 1 minute."},
      {3, "-1.00", "The fee per block is no amount."},
      {4, "100.01", "The sibling discount is a percent from 0 to 100."},
      {5, "X", "Y or N: whether a week without visits is billed."},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so no earlier bad value remains to be refused first.
    std::vector<std::string> fields = good;
    fields[c.field] = c.value;
    const auto settings = forms::SettingsOfFields(fields);
    ASSERT_FALSE(settings) << c.value;
    EXPECT_EQ(settings.message(), c.said);
  }
}

}  // namespace
