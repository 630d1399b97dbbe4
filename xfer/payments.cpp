#include "xfer/payments.h"

#include "records/child_names.h"

namespace xfer {

std::vector<Payment> PaymentsOf(const DataSet& data, const records::ChildRecord& child) {
  std::vector<Payment> payments;
  const std::string name = records::NameKey(child);
  for (const records::HistoryRecord& closed : data.history) {
    if (records::NameKey(closed) == name)
      payments.push_back(records::ReadPaymentEntry(closed.entry(), 0));
  }
  for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child.slotFree(k); ++k) {
    payments.push_back(records::ReadPaymentEntry(child.slot(k), k));
  }
  return payments;
}

}  // namespace xfer
