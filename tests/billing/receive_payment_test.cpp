// Billing, Receive a payment: the payer chosen, the payment typed and stored in the accounts
// before its receipt is printed on the report printer.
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

// The record carries a name and no amounts of its own. What the child owes comes from the ledger
// entries below, which use the same spelling of the name.
records::ChildRecord Child(const std::string& name) {
  records::ChildRecord child = records::ChildRecord::NewChild();
  child.setPadded(records::child::childName, name);
  return child;
}

// An amount owed before the test begins, positive where payments are negative. It is dated March
// 1, ahead of the fixture's clock.
Entry Opening(std::string child, std::int64_t cents) {
  Entry e;
  e.kind = ledger::EntryKind::Opening;
  e.date = {1996, 3, 1};
  e.child = std::move(child);
  e.amount = ledger::Money::Cents(cents);
  e.madeAt = {1996, 3, 1, 9, 0, 0};
  return e;
}

struct ReceivePaymentTest : ::testing::Test, testing_support::AppRig {
  // The tests type no date, so this clock supplies the March 22 expected in the stored entry and
  // on the receipt.
  ReceivePaymentTest() : AppRig(true, {1996, 3, 22, 10, 15, 0}) {
    for (const char* name : {"AMY SMITH", "BEN SMITH", "CARA JONES"})
      state.roster.addRecord(Child(name));
    services::DrawFrame(ui);
    // Amy and Ben share the account SMITH, while Cara belongs to no family. The list of entries
    // stays empty in this change.
    EXPECT_TRUE(file.change([](const ledger::Ledger&) {
      return platform::Outcome<records::LedgerChange>(records::LedgerChange{
          {}, std::vector<ledger::Family>{{"SMITH", {"AMY SMITH", "BEN SMITH"}}}});
    }));
    // SMITH now owes 50.00 + 73.13 = 123.13, the figure the receipts' balances start from. These
    // three openings are also the base for the entry counts in the tests.
    EXPECT_TRUE(file.change([](const ledger::Ledger&) {
      return platform::Outcome<records::LedgerChange>(records::LedgerChange{
          {Opening("AMY SMITH", 5000), Opening("BEN SMITH", 7313), Opening("CARA JONES", 0)}, {}});
    }));
  }
  std::vector<Entry> entries() { return file.read()->entries; }
  // Looks at each row separately, so a text that wraps onto a second row is not found.
  bool shows(std::string_view text) const {
    for (int row = 1; row <= kit::kRows; ++row)
      if (shownAt(1, row, kit::kColumns).find(text) != std::string::npos) return true;
    return false;
  }
  // Built after the AppRig base, whose directory it needs, and before the constructor's body,
  // which already writes through it.
  records::LedgerFile file{dir.path()};
};

TEST_F(ReceivePaymentTest, APaymentIsStoredThenItsReceiptPrinted) {
  press(key::Enter);  // SMITH, the first family
  type("105");
  press(key::Tab);
  type("card");
  press(key::Tab);
  type("4711");
  // This pass has no F10: the keys run out with the form filled in, and that screen is compared.
  // Nothing may be stored by it, as the count and receipt number below show.
  EXPECT_TRUE(runOut([&] { billing::RunReceivePayment(state); }));
  testing_support::ExpectGolden("billing/receive_payment.txt",
                                testing_support::ScreenGoldenText(backend.shown()));

  press(key::Enter);
  type("105");
  press(key::Tab);
  type("card");
  press(key::Tab);
  type("4711");
  press(key::F10);
  billing::RunReceivePayment(state);
  // Kept in a local because `paid` refers to an element of it.
  const auto all = entries();
  // Three openings and one payment; a fifth entry would mean the unfinished first pass had stored
  // something.
  ASSERT_EQ(all.size(), 4u);
  const Entry& paid = all.back();
  EXPECT_EQ(paid.kind, ledger::EntryKind::Payment);
  EXPECT_EQ(paid.account, "SMITH");
  EXPECT_EQ(paid.child, "");
  // Money received is stored negative, so it lowers the balance: 123.13 - 105.00 = 18.13, as
  // printed on the receipt.
  EXPECT_EQ(paid.amount, ledger::Money::Cents(-10500));
  EXPECT_EQ(paid.date, (ledger::CalendarDate{1996, 3, 22}));
  EXPECT_EQ(paid.method, ledger::Method::Card);
  EXPECT_EQ(paid.reference, "4711");
  EXPECT_EQ(paid.receipt, 1u);
  EXPECT_EQ(state.afterwardsNote, "Receipt R1: 105.00 from SMITH");
  ASSERT_EQ(printer->jobs().size(), 1u);
  const std::string& job = printer->jobs()[0];
  for (const char* line : {"RECEIPT R1", "Received from:    SMITH", "Date received:    03/22/1996",
                           "Paid by:          card 4711", "Balance after it: 18.13"})
    EXPECT_NE(job.find(line), std::string::npos) << line << "\n" << job;
}

TEST_F(ReceivePaymentTest, AChildsPaymentIsItsFamilysAndNamesTheChild) {
  press(key::Down, 2);  // BEN SMITH (SMITH)
  press(key::Enter);
  type("1");
  press(key::Tab);
  type("CASH");  // as a screen showing typing in capitals has it
  press(key::F10);
  billing::RunReceivePayment(state);
  const Entry paid = entries().back();
  EXPECT_EQ(paid.method, ledger::Method::Cash);
  // The entry names either the child or the account, not both. The note still says SMITH, so the
  // family is found through the child.
  EXPECT_EQ(paid.child, "BEN SMITH");
  EXPECT_EQ(paid.account, "");
  EXPECT_EQ(paid.receipt, 1u);
  EXPECT_EQ(state.afterwardsNote, "Receipt R1: 1.00 from SMITH");
}

TEST_F(ReceivePaymentTest, NothingIsStoredWithoutAnAmountOrWhenLeftWithEsc) {
  press(key::Enter);
  press(key::Tab);
  type("cash");
  press(key::F10);  // no amount: a box says so
  EXPECT_TRUE(runOut([&] { billing::RunReceivePayment(state); }));
  EXPECT_TRUE(shows("The amount must be more than 0."))
      << testing_support::ScreenGoldenText(backend.shown());
  // Enter chooses the payer first, so this Esc is pressed in the form; the next one is pressed at
  // the list of payers.
  press(key::Enter);
  press(key::Esc);
  billing::RunReceivePayment(state);
  press(key::Esc);
  billing::RunReceivePayment(state);
  // Still only the three openings.
  EXPECT_EQ(entries().size(), 3u);
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(ReceivePaymentTest, ADepositIsHeldApartFromTheBalanceAndItsReceiptSaysSo) {
  press(key::Enter);  // SMITH
  type("150");
  press(key::Tab);
  type("cash");
  // Two tabs pass over the reference, left empty, to the field that makes it a deposit.
  press(key::Tab, 2);
  type("y");
  press(key::F10);
  billing::RunReceivePayment(state);
  const Entry held = entries().back();
  EXPECT_EQ(held.kind, ledger::EntryKind::Deposit);
  EXPECT_EQ(held.account, "SMITH");
  EXPECT_EQ(held.amount, ledger::Money::Cents(-15000));
  EXPECT_EQ(held.receipt, 1u);
  EXPECT_EQ(state.afterwardsNote, "Receipt R1: 150.00 from SMITH, a deposit");
  // The entry is negative like a payment's, yet the balance stays at the full 123.13 instead of
  // falling by 150.00.
  ASSERT_EQ(printer->jobs().size(), 1u);
  for (const char* line :
       {"Held as:          a deposit, apart from the balance", "Balance after it: 123.13"})
    EXPECT_NE(printer->jobs()[0].find(line), std::string::npos) << line << "\n"
                                                                << printer->jobs()[0];
}

}  // namespace
