/*
 * Walks the payment slots by their 1-based numbers and adds an amount only after the slot's date
 * has been read and matched; no match leaves 0.
 */
#include "records/year_to_date.h"

#include "platform/calendar_date.h"

namespace records {

long double PaidInYear(const ChildRecord& child, int year) {
  long double sum = 0.0L;
  for (int k = 1; k <= static_cast<int>(kPaymentSlots); ++k) {
    if (child.slotFree(k)) continue;
    const auto slot = child.slot(k);
    const auto entered = platform::EntryDate(ReadString(slot, payment::entryDate));
    if (entered && entered->year == year) sum += ReadReal48(slot, payment::amountPaid);
  }
  return sum;
}

}  // namespace records
