// What brelo4's screens share about the family accounts: a child's part of its account,
// the Balance Owed of the roster's children kept equal to it, and where, by whom and when
// an entry is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/account.h"
#include "records/child_record.h"
#include "records/ledger_store.h"
#include "services/app_state.h"

namespace services {

// The child's part of its account: for a child alone the account's balance, in a family
// what its children's parts give it.
ledger::Money ChildPart(const ledger::Ledger& ledger, std::string_view child);

// The part of each child of the account (a family's children, or the child alone) in
// `after`, the ledger with a change's entries in it: the Balance Owed a change keeps.
std::vector<std::pair<std::string, ledger::Money>> OwedParts(const ledger::Ledger& after,
                                                             std::string_view account);
// The account a child's entries belong to: its family's name, or its own.
std::string AccountOfChild(const ledger::Ledger& ledger, std::string_view child);

// The ledger with `entries` appended, each numbered ledger::Entry::kNew given the next
// number (the store keeps numbers given).
ledger::Ledger WithEntries(const ledger::Ledger& now, std::vector<ledger::Entry>& entries);

// The Balance Owed a change keeps (`entries` appended to `now`, each numbered
// ledger::Entry::kNew given its number in place, or `families` in place of those there):
// the part after it of each child of the accounts its entries belong to, and for a change
// of the families of every child of a family made, changed or removed. None before the
// accounts are started.
std::vector<std::pair<std::string, ledger::Money>> OwedAfterChange(
    const ledger::Ledger& now, std::vector<ledger::Entry>& entries,
    const std::optional<std::vector<ledger::Family>>& families);

// A change of the accounts as the ledger's seam takes one (entries, or the families), made
// through the keeper with the Balance Owed of every child it concerns kept equal to the
// child's part after it: the children of the accounts its entries belong to, and for a
// change of the families every child of a family before or after it. The entries written.
platform::Outcome<std::vector<ledger::Entry>> ChangeKeepingOwed(
    AppState& state, const records::LedgerStore::Decision& decide);

// The entry marked as made on this workstation, by its user, at the clock's time.
void MarkMade(const AppState& state, ledger::Entry& entry);

}  // namespace services
