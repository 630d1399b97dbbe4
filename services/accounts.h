// What brelo4's screens share about the family accounts: a child's part of its account,
// the Balance Owed of the roster's children kept equal to it, and where, by whom and when
// an entry is made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/account.h"
#include "records/child_record.h"
#include "records/roster.h"
#include "services/app_state.h"

namespace services {

// The child's part of its account: for a child alone the account's balance, in a family
// what its children's parts give it.
ledger::Money ChildPart(const ledger::Ledger& ledger, std::string_view child);

// The roster's children of the account (a family's children, or the child alone) whose
// Balance Owed differs from their part of `after` (the ledger with a change's entries in
// it), each with the Balance Owed set to its part: what a change of the accounts saves
// along with its entries.
std::vector<std::pair<std::uint32_t, records::ChildRecord>> BalancesKept(
    const records::Roster& roster, const ledger::Ledger& after, std::string_view account);
// The account a child's entries belong to: its family's name, or its own.
std::string AccountOfChild(const ledger::Ledger& ledger, std::string_view child);

// The ledger with `entries` appended, each numbered ledger::Entry::kNew given the next
// number (the store keeps numbers given).
ledger::Ledger WithEntries(const ledger::Ledger& now, std::vector<ledger::Entry>& entries);

// The entry marked as made on this workstation, by its user, at the clock's time.
void MarkMade(const AppState& state, ledger::Entry& entry);

// The Balance Owed a record keeps of an amount in cents.
long double OwedValue(ledger::Money amount);

}  // namespace services
