// The accounts' screens on a scripted keyboard: Receive a payment, Account (with its
// reversal and statement), Families and Ageing, their main paths and their refusals.
#include "billing/accounts_screens.h"

#include <gtest/gtest.h>

#include "records/child_names.h"
#include "tests/billing/accounts_fixture.h"

namespace billing_test {
namespace {

using ledger::EntryKind;
using ledger::Money;

class AccountsScreensTest : public AccountsTest {
 protected:
  // Amy owes 100.00 and Ben 50.00, both of the family SMITH; Carl is alone.
  void smithFamily() {
    haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 100.0L),
                  Child("BEN SMITH", 85.0L, "WEEKLY", 50.0L), Child("CARL WEST", 85.0L, "WEEKLY")});
    startAccounts({{"AMY SMITH", 10000}, {"BEN SMITH", 5000}, {"CARL WEST", 0}},
                  {{"SMITH", {"AMY SMITH", "BEN SMITH"}}});
  }
  void run(void (*command)(services::AppState&)) {
    ui.setLastKey(key::Enter);
    command(state);
  }
  // The payment form filled in from the date on: amount, method, reference, then F10.
  void typePayment(std::string_view amount, std::string_view method, std::string_view ref) {
    press(key::Tab);
    type(amount);
    press(key::Tab);
    type(method);
    press(key::Tab);
    type(ref);
    press(key::F10);
  }
  double owed(std::uint32_t node) const {
    return static_cast<double>(state.roster.at(node).balanceOwed());
  }
};

TEST_F(AccountsScreensTest, BeforeTheAccountsAreStartedTheScreensSaySo) {
  haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 10.0L)});
  for (auto* command : {billing::RunReceivePayment, billing::RunAccount, billing::RunAgeing}) {
    EXPECT_TRUE(runOut([&] { run(command); }));
    EXPECT_TRUE(shows("not started yet")) << backend.shown().textDump();
    press(key::Enter);
    run(command);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / records::kLedgerFileName));
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(AccountsScreensTest, APaymentToTheFamilyIsStoredThenItsReceiptPrinted) {
  smithFamily();
  press(key::Enter);  // SMITH (family), the first of the list
  typePayment("120", "card", "4711");
  run(billing::RunReceivePayment);

  const std::vector<ledger::Entry> all = entries();
  ASSERT_EQ(all.size(), 4u);
  const ledger::Entry& payment = all.back();
  EXPECT_EQ(payment.kind, EntryKind::Payment);
  EXPECT_EQ(payment.account, "SMITH");
  EXPECT_EQ(payment.amount, Money::Cents(-12000));
  EXPECT_EQ(payment.method, ledger::Method::Card);
  EXPECT_EQ(payment.reference, "4711");
  EXPECT_EQ(payment.receipt, 1u);
  EXPECT_EQ(payment.date, (platform::CalendarDate{1996, 9, 30}));
  // Oldest first: Amy's 100.00, then 20.00 of Ben's 50.00.
  EXPECT_EQ(owed(1), 0.0);
  EXPECT_EQ(owed(2), 30.0);
  EXPECT_EQ(childFile().substr(0, records::kChildRecordSize), Bytes(state.roster.at(1)));
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& receipt = printer->jobs()[0];
  EXPECT_NE(receipt.find("RECEIPT R1"), std::string::npos) << receipt;
  EXPECT_NE(receipt.find("30.00"), std::string::npos) << receipt;
  EXPECT_EQ(state.afterwardsNote, "Receipt R1: 120.00 from SMITH on 09/30/1996 (card)");
}

TEST_F(AccountsScreensTest, APaymentForAChildNamesTheChildAndTakesTheTypedDate) {
  smithFamily();
  press(key::Down, 3);  // CARL WEST, alone
  press(key::Enter);
  type("09251996");
  typePayment("5.5", "CASH", "");
  run(billing::RunReceivePayment);
  const ledger::Entry payment = entries().back();
  EXPECT_EQ(payment.child, "CARL WEST");
  EXPECT_EQ(payment.account, "");
  EXPECT_EQ(payment.date, (platform::CalendarDate{1996, 9, 25}));
  EXPECT_EQ(payment.amount, Money::Cents(-550));
  EXPECT_EQ(owed(3), -5.5);
}

TEST_F(AccountsScreensTest, APaymentThatCannotBeStoredIsRefusedInItsField) {
  smithFamily();
  const struct {
    const char* amount;
    const char* method;
    const char* said;
  } cases[] = {
      {"0", "cash", "An amount above 0.00"},
      {"10", "visa", "The method: cash, cheque, card or transfer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    const int bells = backend.bells();
    press(key::Enter);
    typePayment(c.amount, c.method, "");
    EXPECT_TRUE(runOut([&] { run(billing::RunReceivePayment); }));
    EXPECT_TRUE(shows(c.said)) << backend.shown().textDump();
    EXPECT_GT(backend.bells(), bells);
    press(key::Esc);
    run(billing::RunReceivePayment);
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_TRUE(printer->jobs().empty());
  }
}

TEST_F(AccountsScreensTest, TheAccountListsItsEntriesAndF8ReversesOne) {
  smithFamily();
  press(key::Enter);
  typePayment("950", "cheque", "101");
  run(billing::RunReceivePayment);
  ASSERT_EQ(printer->jobs().size(), 1u);

  press(key::Enter);         // SMITH
  press(key::F8);            // on the newest entry, the payment
  type("typed 950 for 95");  // the colour look types capitals
  press(key::F10);
  EXPECT_TRUE(runOut([&] { run(billing::RunAccount); }));
  const std::string screen = backend.shown().textDump();
  EXPECT_NE(
      screen.find("    4 09/30/1996 payment  R1 Payment               -950.00   -800.00 by 5"),
      std::string::npos)
      << screen;
  EXPECT_NE(
      screen.find("    5 09/30/1996 reversal TYPED 950 FOR 95          950.00    150.00 of 4"),
      std::string::npos)
      << screen;
  press(key::Esc);
  run(billing::RunAccount);

  const ledger::Entry reversal = entries().back();
  EXPECT_EQ(reversal.kind, EntryKind::Reversal);
  EXPECT_EQ(reversal.reverses, 4u);
  EXPECT_EQ(reversal.text, "TYPED 950 FOR 95");
  EXPECT_EQ(owed(1), 100.0);
  EXPECT_EQ(owed(2), 50.0);
}

TEST_F(AccountsScreensTest, AnEntryReversedAlreadyIsNotReversedAgain) {
  // As when another workstation reversed it while this one showed the list.
  smithFamily();
  ledger::Entry reversal;
  reversal.date = {1996, 9, 2};
  reversal.kind = EntryKind::Reversal;
  reversal.child = "CARL WEST";
  reversal.text = "done elsewhere";
  reversal.reverses = 3;
  change({{reversal}, {}});
  press(key::Down, 3);  // CARL WEST
  press(key::Enter);
  press(key::Home);  // his opening entry
  press(key::F8);
  type("again");
  press(key::F10);
  EXPECT_TRUE(runOut([&] { run(billing::RunAccount); }));
  EXPECT_TRUE(shows("reversed already")) << backend.shown().textDump();
  press(key::Enter, 1);
  press(key::Esc);
  run(billing::RunAccount);
  EXPECT_EQ(entries().size(), 4u);
}

TEST_F(AccountsScreensTest, F9PrintsTheStatementOfThePeriod) {
  smithFamily();
  press(key::Enter);
  press(key::F9);
  press(key::F10);  // 09/01/1996 to 09/30/1996
  press(key::Esc);
  run(billing::RunAccount);
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& page = printer->jobs()[0];
  EXPECT_NE(page.find("STATEMENT OF ACCOUNT SMITH, 09/01/1996 TO 09/30/1996"), std::string::npos)
      << page;
  EXPECT_NE(page.find("150.00"), std::string::npos) << page;
}

TEST_F(AccountsScreensTest, FamiliesAreMadeAndTakeChildren) {
  smithFamily();
  press(key::Enter);  // New family
  type("WEST");
  press(key::F10);
  press(key::Down, 2);  // WEST, after SMITH
  press(key::Enter);
  press(key::Enter);    // Add a child
  press(key::Down, 2);  // CARL WEST in the child list
  press(key::Enter);
  press(key::Esc, 2);
  run(billing::RunFamilies);
  const ledger::Ledger now = ledgerNow();
  ASSERT_EQ(now.families.size(), 2u);
  EXPECT_EQ(now.families[1].name, "WEST");
  EXPECT_EQ(now.families[1].children, std::vector<std::string>{"CARL WEST"});
}

TEST_F(AccountsScreensTest, AChildLeavingItsFamilyTakesItsEntriesAndItsPart) {
  smithFamily();
  ledger::Entry payment;
  payment.date = {1996, 9, 2};
  payment.kind = EntryKind::Payment;
  payment.account = "SMITH";
  payment.amount = Money::Cents(-12000);
  payment.method = ledger::Method::Cash;
  payment.receipt = 1;
  change({{payment}, {}});
  press(key::Down);  // SMITH
  press(key::Enter);
  press(key::Down, 2);  // BEN SMITH
  press(key::Enter);
  press(key::Enter);  // Remove
  press(key::Esc, 2);
  run(billing::RunFamilies);
  EXPECT_EQ(ledgerNow().families.at(0).children, std::vector<std::string>{"AMY SMITH"});
  // Ben owes his 50.00 on his own; the family's 120.00 paid Amy's 100.00 and is 20.00 over.
  EXPECT_EQ(owed(1), -20.0);
  EXPECT_EQ(owed(2), 50.0);
}

TEST_F(AccountsScreensTest, AFamilysRefusalsAreToldAndChangeNothing) {
  smithFamily();
  const struct {
    const char* name;
    std::vector<int> keys;
    const char* said;
  } cases[] = {
      {"a name a family has", {key::Enter}, "There is a family SMITH already."},
      {"a child's name", {key::Enter}, "a child's name"},
      {"a child of another family",
       {key::Down, key::Enter, key::Enter, key::Enter},
       "is in the family SMITH already"},
  };
  const std::string before = dir.readFile(records::kFamilyFileName);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k : c.keys) press(k);
    if (c.keys.size() == 1) {
      type(std::string(c.name) == "a child's name" ? "carl west" : "smith");
      press(key::F10);
    }
    EXPECT_TRUE(runOut([&] { run(billing::RunFamilies); }));
    EXPECT_TRUE(shows(c.said)) << backend.shown().textDump();
    EXPECT_EQ(dir.readFile(records::kFamilyFileName), before);
  }
}

TEST_F(AccountsScreensTest, TheAgeingShowsEveryAccountAndTheTotalsAndF9PrintsIt) {
  smithFamily();
  press(key::F9);
  EXPECT_TRUE(runOut([&] { run(billing::RunAgeing); }));
  const std::string screen = backend.shown().textDump();
  EXPECT_NE(
      screen.find("SMITH                     150.00       0.00       0.00       0.00       0.00"),
      std::string::npos)
      << screen;
  EXPECT_NE(screen.find("TOTAL                     150.00"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("CARL WEST"), std::string::npos) << "an account that owes nothing";
  press(key::Esc);
  run(billing::RunAgeing);
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_NE(printer->jobs()[0].find("AGEING OF THE ACCOUNTS AS OF 09/30/1996"), std::string::npos);
}

}  // namespace
}  // namespace billing_test
