/*
 * Gathers a child's payments: first those in the history runs under its stored name, then those in
 * its own record's slots.
 */
#include "xfer/payments.h"

#include <algorithm>

#include "xfer/field_text.h"

namespace xfer {

std::vector<Payment> PaymentsOf(const DataSet& data, const records::ChildRecord& child) {
  std::vector<Payment> payments;
  const std::string_view name = StoredView(child.bytes(), records::child::childName);
  const auto runName = [&](const DataSet::HistoryRun& run) { return RunName(data, run); };
  // A binary search, so historyRuns must be sorted by RunName; several runs may match.
  for (const DataSet::HistoryRun& run :
       std::ranges::equal_range(data.historyRuns, name, std::ranges::less{}, runName)) {
    for (std::uint32_t i = run.first; i < run.first + run.count; ++i)
      payments.push_back(records::ReadPaymentEntry(data.history[i].entry(), 0));
  }
  // Slots count from 1, and the first free one ends the reading.
  for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child.slotFree(k); ++k) {
    payments.push_back(records::ReadPaymentEntry(child.slot(k), k));
  }
  return payments;
}

}  // namespace xfer
