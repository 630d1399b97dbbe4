// The billed charges of a ledger that are live (not reversed), by the child they bill, so
// that a run finds what it posted before and the days other charges bill already.
#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/entry.h"

namespace ledger {

// Each child's live billed charges (its payers' parts included), in the order appended. The
// pointers point into `entries`.
using LiveCharges = std::unordered_map<std::string, std::vector<const Entry*>>;
LiveCharges LiveChargesOf(std::span<const Entry> entries);

}  // namespace ledger
