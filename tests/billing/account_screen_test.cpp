// Billing, Account: a family's entries with the running balance, an entry reversed with F8
// (once only), the statement of a period printed with F9.
#include <gtest/gtest.h>

#include "billing/billing.h"
#include "kit/keys.h"
#include "records/ledger_file.h"
#include "services/services.h"
#include "tests/support/app_rig.h"
#include "tests/support/golden.h"

namespace {

namespace key = kit::key;
using ledger::Entry;
using ledger::EntryKind;

// An entry with a child carries no account; one without a child belongs to SMITH. The sign of
// cents is the caller's: what is owed is positive, a payment negative.
Entry Made(EntryKind kind, ledger::CalendarDate date, std::string child, std::int64_t cents) {
  Entry e;
  e.kind = kind;
  e.date = date;
  e.child = std::move(child);
  // Tests e.child, since the parameter child has been moved from by now.
  if (e.child.empty()) e.account = "SMITH";
  e.text = kind == EntryKind::Opening ? "Balance owed when the accounts started" : "Payment";
  e.amount = ledger::Money::Cents(cents);
  e.madeAt = {1996, 3, 1, 9, 0, 0};
  return e;
}

// The clock stands at March 22, 1996, 10:15, which is the date the tests expect on entries made
// through the screen. The file starts with one family of two children and three entries: 50.00 +
// 73.13 - 950.00 leaves a balance of -826.87.
struct AccountScreenTest : ::testing::Test, testing_support::AppRig {
  AccountScreenTest() : AppRig(true, {1996, 3, 22, 10, 15, 0}) {
    for (const char* name : {"AMY SMITH", "BEN SMITH"}) {
      records::ChildRecord child = records::ChildRecord::NewChild();
      child.setPadded(records::child::childName, name);
      state.roster.addRecord(child);
    }
    services::DrawFrame(ui);
    // The family is stored in a change of its own, ahead of the entries, so that SMITH already
    // exists when the cheque is put on its account.
    EXPECT_TRUE(file.change([](const ledger::Ledger&) {
      return platform::Outcome<records::LedgerChange>(records::LedgerChange{
          {}, std::vector<ledger::Family>{{"SMITH", {"AMY SMITH", "BEN SMITH"}}}});
    }));
    Entry cheque = Made(EntryKind::Payment, {1996, 3, 11}, "", -95000);
    cheque.method = ledger::Method::Cheque;
    cheque.reference = "1234";
    cheque.receipt = 1;
    // The order matters: the cheque comes third, and the tests refer to it as entry 3.
    EXPECT_TRUE(file.change([&](const ledger::Ledger&) {
      return platform::Outcome<records::LedgerChange>(
          records::LedgerChange{{Made(EntryKind::Opening, {1996, 3, 1}, "AMY SMITH", 5000),
                                 Made(EntryKind::Opening, {1996, 3, 1}, "BEN SMITH", 7313), cheque},
                                {}});
    }));
  }
  // Reads the file anew at each call, so the tests see what was stored and not what the screen
  // holds.
  std::vector<Entry> entries() { return file.read()->entries; }
  // Looks at one row at a time, so a text that runs over two rows is not found.
  bool shows(std::string_view text) const {
    for (int row = 1; row <= kit::kRows; ++row)
      if (shownAt(1, row, kit::kColumns).find(text) != std::string::npos) return true;
    return false;
  }
  // Initialized after the AppRig base, whose folder it needs, and before the constructor's body,
  // which writes through it.
  records::LedgerFile file{dir.path()};
};

TEST_F(AccountScreenTest, ListsTheEntriesReversesOneOnceAndPrintsAStatement) {
  press(key::Enter);  // SMITH
  EXPECT_TRUE(runOut([&] { billing::RunAccount(state); }));
  testing_support::ExpectGolden("billing/account.txt",
                                testing_support::ScreenGoldenText(backend.shown()));

  // Each run of the screen starts again at the choice of an account, so SMITH is chosen once more.
  press(key::Enter);
  press(key::F8);  // on the newest entry, the cheque typed as 950 for 95
  type("typed 950 for 95");
  press(key::F10);
  press(key::F8);  // on the same entry again: it was reversed already
  type("again");
  press(key::F10);
  EXPECT_TRUE(runOut([&] { billing::RunAccount(state); }));
  EXPECT_TRUE(shows("entry 3 was reversed already, by entry"))
      << testing_support::ScreenGoldenText(backend.shown());
  const auto all = entries();
  // Three entries from the fixture and one reversal: the second F8 added nothing.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3].kind, EntryKind::Reversal);
  EXPECT_EQ(all[3].reverses, 3u);
  // The reversal has the opposite sign of the cheque, -95000 against 95000, which brings the
  // balance back to 123.13. The cheque's own entry stays in the file.
  EXPECT_EQ(all[3].amount, ledger::Money::Cents(95000));
  EXPECT_EQ(all[3].text, "typed 950 for 95");
  // Dated on the day it was made, not on the cheque's March 11.
  EXPECT_EQ(all[3].date, (ledger::CalendarDate{1996, 3, 22}));

  press(key::Enter);
  press(key::F9);
  press(key::F10);  // from the first of the month through today
  press(key::Esc);
  billing::RunAccount(state);
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& job = printer->jobs()[0];
  EXPECT_NE(job.find("STATEMENT OF ACCOUNT SMITH, 03/01/1996 TO 03/22/1996"), std::string::npos)
      << job;
  EXPECT_NE(job.find("Reversal of 3: typed 950 for 95"), std::string::npos) << job;
  // Printing a statement adds no entry.
  EXPECT_EQ(entries().size(), 4u);
}

TEST_F(AccountScreenTest, TheDepositIsShownApartAndAppliedAsAnEntryOfItsOwn) {
  Entry deposit = Made(EntryKind::Deposit, {1996, 3, 12}, "", -15000);
  deposit.method = ledger::Method::Cash;
  deposit.receipt = 2;
  deposit.text = "Deposit";
  EXPECT_TRUE(file.change([&](const ledger::Ledger&) {
    return platform::Outcome<records::LedgerChange>(records::LedgerChange{{deposit}, {}});
  }));
  press(key::Enter);  // SMITH
  press(key::F7);
  type("100");
  press(key::F10);
  press(key::F7);
  type("60");  // more than is held now
  press(key::F10);
  EXPECT_TRUE(runOut([&] { billing::RunAccount(state); }));
  EXPECT_TRUE(shows("Nothing was applied: the account holds a deposit of 50.00."))
      << testing_support::ScreenGoldenText(backend.shown());
  // The last entry is still the 100.00 applied, which also shows that the refused 60.00 was not
  // stored.
  const Entry applied = entries().back();
  EXPECT_EQ(applied.kind, EntryKind::DepositApplied);
  EXPECT_EQ(applied.account, "SMITH");
  EXPECT_EQ(applied.amount, ledger::Money::Cents(-10000));
  EXPECT_EQ(applied.date, (ledger::CalendarDate{1996, 3, 22}));

  press(key::Enter);
  EXPECT_TRUE(runOut([&] { billing::RunAccount(state); }));
  // Only the part applied counts in the balance: -826.87 - 100.00 = -926.87, while 150.00 - 100.00
  // = 50.00 stays apart.
  EXPECT_TRUE(shows("Account SMITH: balance -926.87, deposit 50.00"))
      << testing_support::ScreenGoldenText(backend.shown());
  EXPECT_TRUE(shows("Deposit R2 cash")) << testing_support::ScreenGoldenText(backend.shown());
}

TEST_F(AccountScreenTest, AChildsSubsidiesAreListedAndOneIsAddedWithAPayerChosen) {
  ledger::BillingSetup setup;
  // The order of the payers matters to the keys below: one Down in the choice of payer reaches
  // CITY.
  setup.payers = {{"COUNTY"}, {"CITY"}};
  EXPECT_TRUE(file.change([&](const ledger::Ledger&) {
    records::LedgerChange change;
    change.setup = setup;
    return platform::Outcome<records::LedgerChange>(change);
  }));
  // Four steps down from SMITH pass COUNTY, CITY and AMY SMITH, so another family or payer in the
  // setup changes this count.
  press(key::Down, 4);  // BEN SMITH (SMITH), after the family and the two payers
  press(key::Enter);
  press(key::F6);
  press(key::Enter);  // (add a subsidy)
  press(key::Down);   // CITY
  press(key::Enter);
  type("50");
  press(key::Tab);
  type("percent");
  press(key::Tab);
  type("03011996");
  press(key::F10);
  EXPECT_TRUE(runOut([&] { billing::RunAccount(state); }));
  testing_support::ExpectGolden("billing/subsidies.txt",
                                testing_support::ScreenGoldenText(backend.shown()));
  // Copies the setup out of the temporary reading, so the reference to the subsidy taken below
  // stays valid.
  const ledger::BillingSetup stored = file.read()->setup;
  ASSERT_EQ(stored.subsidies.size(), 1u);
  const ledger::Subsidy& added = stored.subsidies[0];
  EXPECT_EQ(added.child, "BEN SMITH");
  EXPECT_EQ(added.payer, "CITY");
  EXPECT_EQ(added.per, ledger::SubsidyPer::Percent);
  // Percentages are kept in hundredths: 50 typed becomes 5000.
  EXPECT_EQ(added.percent, 5000u);
  EXPECT_EQ(added.from, (ledger::CalendarDate{1996, 3, 1}));
  // No last day was typed before F10, and the subsidy is stored without one.
  EXPECT_FALSE(added.through);
}

}  // namespace
