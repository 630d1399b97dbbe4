// Where the accounts are kept, behind one seam: the folder's ledger files, or the database.
// Every change is decided on the ledger as it is when the change is made, with the store
// taken for itself meanwhile, so that two workstations reversing one entry at once are taken
// one after the other and the second is told the entry was reversed already.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ledger/account.h"
#include "platform/outcome.h"

namespace records {

// What a change writes: entries appended (an entry numbered ledger::Entry::kNew is given
// the next number, in the order given), the families in place of those there, or the
// billing setup in place of the one there. A change holds one of them: the folder keeps them
// in three files.
struct LedgerChange {
  std::vector<ledger::Entry> entries;
  std::optional<std::vector<ledger::Family>> families;
  std::optional<ledger::BillingSetup> setup = std::nullopt;
};

// Why a change cannot be made as one: it holds more than one of entries, families and setup.
inline std::optional<std::string> MixedChangeProblem(
    bool entries, const std::optional<std::vector<ledger::Family>>& families,
    const std::optional<ledger::BillingSetup>& setup) {
  if (int{entries} + int{families.has_value()} + int{setup.has_value()} <= 1) return std::nullopt;
  return "a change writes entries, the families or the billing setup, one of them";
}

class LedgerStore {
 public:
  virtual ~LedgerStore() = default;
  // The families and every entry, as they are now.
  virtual platform::Outcome<ledger::Ledger> read() = 0;
  // What a change writes, decided on the ledger as it is while the store is held, or why it
  // is not made.
  using Decision = std::function<platform::Outcome<LedgerChange>(const ledger::Ledger& now)>;
  // Takes the store for itself, decides and writes, all of it or none; once this returns the
  // change is kept (on disk, or committed). The entries written, with their numbers.
  virtual platform::Outcome<std::vector<ledger::Entry>> change(const Decision& decide) = 0;
};

}  // namespace records
