// The accounts' screens keep the Balance Owed of the children they concern equal to their
// parts: a payment, a reversal and a child leaving its family, in the child file at once.
#include <gtest/gtest.h>

#include "billing/billing.h"
#include "forms/forms.h"
#include "tests/billing/accounts_fixture.h"
#include "tests/support/file_size_limit.h"

namespace billing_test {
namespace {

using ledger::EntryKind;
using ledger::Money;

class AccountsScreensTest : public AccountsTest {
 protected:
  // Amy owes 100.00 and Ben 50.00, both of the family SMITH; Carl is alone.
  void SetUp() override {
    haveChildren({Child("AMY SMITH", 85.0L, "WEEKLY", 100.0L),
                  Child("BEN SMITH", 85.0L, "WEEKLY", 50.0L), Child("CARL WEST", 85.0L, "WEEKLY")});
    startAccounts({{"AMY SMITH", 10000}, {"BEN SMITH", 5000}, {"CARL WEST", 0}},
                  {{"SMITH", {"AMY SMITH", "BEN SMITH"}}});
  }
  double owed(std::uint32_t node) const {
    return static_cast<double>(state.roster.at(node).balanceOwed());
  }
  // The Balance Owed of the child file's Amy and Ben.
  std::vector<double> owedOnDisk() const {
    const std::string file = childFile();
    std::vector<double> owed;
    for (std::size_t at = 0; at < 2 * records::kChildRecordSize; at += records::kChildRecordSize) {
      records::ChildRecord child(records::ChildRecord::Unfilled{});
      std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), records::kChildRecordSize,
                  child.bytes().begin());
      owed.push_back(static_cast<double>(child.balanceOwed()));
    }
    return owed;
  }
  // `after`: the keys of the boxes that follow F10.
  void payTheFamily(std::string_view amount, std::vector<int> after = {}) {
    press(key::Enter);  // SMITH, the first on the list
    type(amount);
    press(key::Tab);
    type("cheque");
    press(key::F10);
    for (int k : after) press(k);
    ui.setLastKey(key::Enter);
    billing::RunReceivePayment(state);
  }
};

TEST_F(AccountsScreensTest, APaymentAndItsReversalKeepTheBalanceOwedOfTheFamilysChildren) {
  payTheFamily("120");
  // Oldest first: Amy's 100.00, then 20.00 of Ben's 50.00.
  EXPECT_EQ(owedOnDisk(), (std::vector<double>{0.0, 30.0}));
  EXPECT_EQ(owed(2), 30.0);

  press(key::Enter);  // SMITH
  press(key::F8);     // the payment, the newest entry
  type("typed wrong");
  press(key::F10);
  press(key::Esc);
  ui.setLastKey(key::Enter);
  billing::RunAccount(state);
  EXPECT_EQ(entries().back().kind, EntryKind::Reversal);
  EXPECT_EQ(owedOnDisk(), (std::vector<double>{100.0, 50.0}));
  EXPECT_EQ(owed(1), 100.0);
}

TEST_F(AccountsScreensTest, AChildLeavingItsFamilyTakesItsEntriesAndItsPart) {
  payTheFamily("120");
  press(key::Enter);  // SMITH
  press(key::Down);   // BEN SMITH
  press(key::F8);     // takes him out
  press(key::Esc, 2);
  ui.setLastKey(key::Enter);
  forms::RunFamilies(state);
  EXPECT_EQ(ledgerNow().families.at(0).children, std::vector<std::string>{"AMY SMITH"});
  // Ben owes his 50.00 on his own; the family's 120.00 paid Amy's 100.00 and is 20.00 over.
  EXPECT_EQ(owedOnDisk(), (std::vector<double>{-20.0, 50.0}));
}

TEST_F(AccountsScreensTest, APaymentThatCannotBeStoredKeepsNeitherTheEntryNorABalance) {
  const std::string before = childFile();
  const std::string ledgerBefore = ledgerFile();
  press(key::Enter);
  type("120");
  press(key::Tab);
  type("cheque");
  press(key::F10);
  {
    // The disk is full: the entries file takes no more.
    const testing_support::FileSizeLimit full(ledgerBefore.size() + 10);
    EXPECT_TRUE(runOut([&] {
      ui.setLastKey(key::Enter);
      billing::RunReceivePayment(state);
    }));
  }
  EXPECT_TRUE(shows("could not be stored")) << backend.shown().textDump();
  EXPECT_EQ(childFile(), before);
  EXPECT_EQ(ledgerFile(), ledgerBefore);
  EXPECT_EQ(owed(1), 100.0);
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(AccountsScreensTest, APaymentIsKeptWhenOnlyTheBalanceOwedCannotBeSavedYet) {
  const std::string before = childFile();
  {
    // Room for the entry, none for the child file's new copy.
    const testing_support::FileSizeLimit full(before.size() - 1);
    payTheFamily("120", {key::Enter});  // the box of the save that failed
  }
  EXPECT_EQ(entries().back().amount, Money::Cents(-12000));
  EXPECT_EQ(childFile(), before);
  ASSERT_TRUE(state.unsavedChildren.has_value()) << "offered again before the next change";
  EXPECT_EQ(owed(1), 0.0);
  ASSERT_TRUE(state.keeper->saveAgain(state));
  EXPECT_EQ(owedOnDisk(), (std::vector<double>{0.0, 30.0}));
}

}  // namespace
}  // namespace billing_test
