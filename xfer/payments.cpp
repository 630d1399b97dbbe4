#include "xfer/payments.h"

#include <algorithm>

#include "xfer/field_text.h"

namespace xfer {

std::vector<Payment> PaymentsOf(const DataSet& data, const records::ChildRecord& child) {
  std::vector<Payment> payments;
  const std::string_view name = StoredView(child.bytes(), records::child::childName);
  const auto nameOf = [&](std::uint32_t i) {
    return StoredView(data.history[i].bytes(), records::history::childName);
  };
  for (const std::uint32_t i :
       std::ranges::equal_range(data.historyByName, name, std::ranges::less{}, nameOf))
    payments.push_back(records::ReadPaymentEntry(data.history[i].entry(), 0));
  for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child.slotFree(k); ++k) {
    payments.push_back(records::ReadPaymentEntry(child.slot(k), k));
  }
  return payments;
}

}  // namespace xfer
