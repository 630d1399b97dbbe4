// The accounts' part of the soundness check: the families and entries files read whole, the
// ledger's rules (every reversal exactly opposite to one entry, no entry reversed twice,
// entry and receipt numbers unique), each family's children in the child file and in no
// other family, the children's parts summing to their family's balance, and, once the
// accounts are started, each child's Balance Owed equal to its part.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "xfer/access/reading.h"

namespace xfer {

// Adds a line to `problems` for each fault found ("BRELOLED.400: entry 9 ..."); `isChild`
// tells whether a child of the child file has the name (as its record holds it);
// `balancesOwed` holds the name and Balance Owed of each child of the child file.
void CheckLedger(const Reading& folder, const std::function<bool(const std::string&)>& isChild,
                 const std::vector<std::pair<std::string, long double>>& balancesOwed,
                 std::vector<std::string>& problems);

}  // namespace xfer
