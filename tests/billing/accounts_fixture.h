// The invoice and the accounts' screens on accounts started in the test's folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ledger/account.h"
#include "records/data_files.h"
#include "records/ledger_file.h"
#include "tests/billing/billing_fixture.h"

namespace billing_test {

class AccountsTest : public BillingTest {
 protected:
  // The accounts started with these opening balances (cents) on 09/01/1996, the families
  // made first.
  void startAccounts(const std::vector<std::pair<std::string, std::int64_t>>& openings,
                     const std::vector<ledger::Family>& families = {}) {
    // A change of its own, so the families are in the file before the opening entries are written.
    if (!families.empty()) change({{}, families});
    std::vector<ledger::Entry> entries;
    for (const auto& [child, cents] : openings) {
      ledger::Entry e;
      e.date = {1996, 9, 1};
      e.kind = ledger::EntryKind::Opening;
      e.child = child;
      e.text = "Opening balance";
      e.amount = ledger::Money::Cents(cents);
      entries.push_back(e);
    }
    // The openings go in as one change, in the order given, so a test can count on their places
    // among the entries.
    change({entries, {}});
  }
  // Puts the change in the file whatever the ledger holds. ASSERT_TRUE leaves only this function:
  // after a failure startAccounts and the test itself run on, with the failure recorded.
  void change(const records::LedgerChange& made) {
    auto changed = records::LedgerFile(dir.path()).change([&](const ledger::Ledger&) {
      return platform::Outcome<records::LedgerChange>(made);
    });
    ASSERT_TRUE(changed) << changed.message();
  }
  // Returns a value, so it cannot use ASSERT_TRUE; a failed reading is recorded and an empty
  // ledger returned.
  ledger::Ledger ledgerNow() const {
    auto ledger = records::LedgerFile(dir.path()).read();
    EXPECT_TRUE(ledger) << ledger.message();
    return ledger ? *ledger : ledger::Ledger{};
  }
  std::vector<ledger::Entry> entries() const { return ledgerNow().entries; }
  // The file as raw text, for comparing it before and after a step.
  std::string ledgerFile() const { return dir.readFile(records::kLedgerFileName); }
  bool shows(std::string_view text) const {
    return backend.shown().textDump().find(text) != std::string::npos;
  }
};

}  // namespace billing_test
