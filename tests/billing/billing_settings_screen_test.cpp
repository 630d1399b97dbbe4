// Edit, Billing settings: the settings the accounts hold shown, typed over and stored in one
// change of the setup; F1 shows a field's help; what is no setting is refused.
#include "forms/forms.h"
#include "tests/billing/accounts_fixture.h"

namespace billing_test {
namespace {

class BillingSettingsScreenTest : public AccountsTest {
 protected:
  void SetUp() override {
    haveChildren({Child("AMY SMITH", 85, "WEEKLY")});
    startAccounts({{"AMY SMITH", 0}});
  }
  void settingsForm() {
    ui.setLastKey(key::Enter);
    forms::RunBillingSettings(state);
  }
};

TEST_F(BillingSettingsScreenTest, TheSettingsAreShownTypedOverAndStored) {
  EXPECT_TRUE(runOut([&] { settingsForm(); }));
  testing_support::ExpectGolden("billing/billing_settings.txt",
                                testing_support::ScreenGoldenText(backend.shown()));

  type("1730");
  press(key::Tab);
  type("5");
  press(key::Tab, 2);
  type("5");
  press(key::Tab);
  type("10");
  press(key::Tab);
  type("n");
  press(key::F10);
  settingsForm();
  const ledger::BillingSettings stored = ledgerNow().setup.settings;
  EXPECT_EQ(stored.closing, 17 * 60 + 30);
  EXPECT_EQ(stored.grace, 5);
  EXPECT_EQ(stored.block, 15);
  EXPECT_EQ(stored.blockFee, ledger::Money::Cents(500));
  EXPECT_EQ(stored.siblingDiscount, 1000u);
  EXPECT_FALSE(stored.weeklyWithoutVisits);
  EXPECT_EQ(state.afterwardsNote, "Billing settings stored");
}

TEST_F(BillingSettingsScreenTest, F1ShowsTheFieldsHelpAndNoSettingIsStoredFromWhatIsNone) {
  press(key::Tab, 4);
  press(key::F1);
  EXPECT_TRUE(runOut([&] { settingsForm(); }));
  EXPECT_TRUE(shows("AFTER THE FIRST.  0.00 GIVES NO SIBLING DISCOUNT"))
      << backend.shown().textDump();

  type("2460");
  press(key::F10);
  EXPECT_TRUE(runOut([&] { settingsForm(); }));
  EXPECT_TRUE(shows("The closing time is no time of day (HH:MM).")) << backend.shown().textDump();
  EXPECT_EQ(ledgerNow().setup.settings, ledger::BillingSettings{});
}

// The settings come before the accounts are started: a day care sets its fees first.
TEST_F(AccountsTest, TheBillingSettingsAreStoredBeforeTheAccountsAreStarted) {
  haveChildren({Child("AMY SMITH", 85, "WEEKLY")});
  press(key::Tab, 3);
  type("5");  // fee per block
  press(key::F10);
  ui.setLastKey(key::Enter);
  forms::RunBillingSettings(state);
  EXPECT_EQ(ledgerNow().setup.settings.blockFee, ledger::Money::Cents(500));
  EXPECT_FALSE(ledgerNow().started());
}

}  // namespace
}  // namespace billing_test
