/*
 * Gathers a child's payments from two places: the history runs stored under its name, then the
 * slots of its record that UsedSlots counts.
 */
#include "xfer/operations/payments.h"

#include <algorithm>

#include "xfer/formats/field_text.h"

namespace xfer {

std::vector<Payment> PaymentsOf(const DataSet& data, const records::ChildRecord& child) {
  std::vector<Payment> payments;
  const std::string_view name = StoredView(child.bytes(), records::child::childName);
  const auto runName = [&](const DataSet::HistoryRun& run) { return RunName(data, run); };
  // The binary search needs historyRuns sorted by the name RunName gives.
  for (const DataSet::HistoryRun& run :
       std::ranges::equal_range(data.historyRuns, name, std::ranges::less{}, runName)) {
    // The 0 marks an entry as coming from the history, since the slots of a record count from 1.
    for (std::uint32_t i = run.first; i < run.first + run.count; ++i)
      payments.push_back(records::ReadPaymentEntry(data.history[i].entry(), 0));
  }
  const int used = UsedSlots(child);
  for (int k = 1; k <= used; ++k) payments.push_back(records::ReadPaymentEntry(child.slot(k), k));
  return payments;
}

int UsedSlots(const records::ChildRecord& child) {
  // The bound is tested first, so a full record is never asked for a slot past kPaymentSlots.
  int used = 0;
  while (used < static_cast<int>(records::kPaymentSlots) && !child.slotFree(used + 1)) ++used;
  return used;
}

}  // namespace xfer
