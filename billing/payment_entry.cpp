/*
 * Enters a payment in a child's record. WithPayment works on a copy, and RecordPayment puts that
 * copy into the state and the roster. Neither looks for a free slot, so HasRoomForPayment must
 * have said yes beforehand.
 */
#include "billing/invoice.h"

namespace billing {

bool HasRoomForPayment(const records::ChildRecord& child) {
  const int count = child.paymentCount();
  // A negative count, as a damaged record may hold, is refused as well as a full one.
  return count >= 0 && count < static_cast<int>(records::kPaymentSlots);
}

records::ChildRecord WithPayment(const records::ChildRecord& opened, const InvoiceValues& invoice,
                                 const platform::DateTime& now) {
  namespace pay = records::payment;
  records::ChildRecord child = opened;
  // Slots are numbered from 1: after three payments the new one goes into slot 4.
  const auto k = static_cast<std::int16_t>(child.paymentCount() + 1);
  child.setPaymentCount(k);
  const auto slot = child.slot(k);

  records::StoreCut(slot, pay::entryDate, platform::DateText(now));
  const bool hourly = IsHourly(child);
  for (std::size_t d = 0; d < records::kWeekdays; ++d) {
    // For a child not billed as HOURLY, zeros are written over whatever the slot held.
    const float hours = hourly ? static_cast<float>(ReadAmount(invoice.weekdayHours[d])) : 0.0f;
    records::StoreSingle(slot, pay::hours + 4 * d, hours);
  }
  records::StoreCut(slot, pay::periodFrom, invoice.periodFrom);
  records::StoreCut(slot, pay::periodThrough, invoice.periodThrough);

  const long double paid = ReadAmount(invoice.amountPaid);
  // The balance is replaced, not added to: the invoice's Total already includes the amount past
  // due.
  child.setBalanceOwed(ReadAmount(invoice.balanceOwed));
  records::StoreReal48(slot, pay::amountPaid, paid);
  // A damaged total that cannot take the payment stays as it was: the printouts add up the
  // year's payments from the entries.
  if (const auto total = records::TryRoundToReal48(child.paidYearToDate() + paid))
    child.setPaidYearToDate(*total);
  return child;
}

void RecordPayment(services::AppState& state, const InvoiceValues& invoice) {
  state.currentChild = WithPayment(state.currentChild, invoice, state.clock.now());
  state.roster.replaceRecord(state.roster.currentNode(), state.currentChild);
}

}  // namespace billing
