#include "ledger/live_charges.h"

#include <unordered_set>

namespace ledger {

LiveCharges LiveChargesOf(std::span<const Entry> entries) {
  std::unordered_set<std::uint32_t> reversed;
  for (const Entry& entry : entries)
    if (entry.kind == EntryKind::Reversal) reversed.insert(entry.reverses);
  LiveCharges live;
  for (const Entry& entry : entries)
    if (entry.kind == EntryKind::Charge && entry.billed && !reversed.contains(entry.number))
      live[entry.billed->child].push_back(&entry);
  return live;
}

}  // namespace ledger
