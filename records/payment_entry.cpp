/*
 * Decodes one 79-byte payment entry into separate values; the slot number is passed through
 * unchecked.
 */
#include "records/payment_entry.h"

namespace records {

PaymentEntry ReadPaymentEntry(std::span<const std::uint8_t, kPaymentEntrySize> entry, int slot) {
  PaymentEntry payment;
  payment.slot = slot;
  payment.entryDate = StoredText(entry, payment::entryDate);
  payment.periodFrom = StoredText(entry, payment::periodFrom);
  payment.periodThrough = StoredText(entry, payment::periodThrough);
  // Sunday, day 6, is read at 45 + 24 = 69 and ends at 73, where the amount starts.
  for (std::size_t day = 0; day < kWeekdays; ++day)
    payment.hours[day] = ReadSingle(entry, payment::hours + 4 * day);
  payment.amountPaid = ReadReal48(entry, payment::amountPaid);
  return payment;
}

}  // namespace records
