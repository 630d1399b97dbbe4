#include "xfer/payments.h"

#include <algorithm>

#include "xfer/field_text.h"

namespace xfer {

namespace {

Payment EntryPayment(std::span<const std::uint8_t, records::kPaymentEntrySize> slot, int k) {
  namespace p = records::payment;
  Payment payment;
  payment.slot = k;
  payment.entryDate = StoredText(slot, p::entryDate);
  payment.periodFrom = StoredText(slot, p::periodFrom);
  payment.periodThrough = StoredText(slot, p::periodThrough);
  for (std::size_t day = 0; day < records::kWeekdays; ++day) {
    payment.hours[day] = records::ReadSingle(slot, p::hours + 4 * day);
  }
  payment.amountPaid = records::ReadReal48(slot, p::amountPaid);
  return payment;
}

}  // namespace

std::vector<Payment> PaymentsOf(const DataSet& data, const records::ChildRecord& child) {
  std::vector<Payment> payments;
  const std::string_view name = StoredView(child.bytes(), records::child::childName);
  const auto nameOf = [&](std::uint32_t i) {
    return StoredView(data.history[i].bytes(), records::history::childName);
  };
  for (const std::uint32_t i :
       std::ranges::equal_range(data.historyByName, name, std::ranges::less{}, nameOf))
    payments.push_back(EntryPayment(data.history[i].entry(), 0));
  for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child.slotFree(k); ++k) {
    payments.push_back(EntryPayment(child.slot(k), k));
  }
  return payments;
}

}  // namespace xfer
