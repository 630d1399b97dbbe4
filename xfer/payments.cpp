#include "xfer/payments.h"

#include "xfer/field_text.h"

namespace xfer {

namespace {

Payment SlotPayment(const records::ChildRecord& child, int k) {
  namespace p = records::payment;
  const auto slot = child.slot(k);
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

std::vector<Payment> PaymentsOf(const DataSet&, const records::ChildRecord& child) {
  std::vector<Payment> payments;
  for (int k = 1; k <= static_cast<int>(records::kPaymentSlots) && !child.slotFree(k); ++k) {
    payments.push_back(SlotPayment(child, k));
  }
  return payments;
}

}  // namespace xfer
