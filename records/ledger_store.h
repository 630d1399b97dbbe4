// Where the accounts are kept, behind one seam: the folder's ledger files, or the database.
// Every change is decided on the ledger as it is when the change is made, with the store
// taken for itself meanwhile, so that two workstations reversing one entry at once are taken
// one after the other and the second is told the entry was reversed already.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ledger/account.h"
#include "platform/outcome.h"

namespace records {

// What a change writes: entries appended (an entry numbered ledger::Entry::kNew is given
// the next number, in the order given), or the families in place of those there. A change
// holds one or the other: the folder keeps them in two files.
struct LedgerChange {
  std::vector<ledger::Entry> entries;
  std::optional<std::vector<ledger::Family>> families;
};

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
