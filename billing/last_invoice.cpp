#include "billing/billing.h"
#include "billing/hourly_charge.h"
#include "billing/invoice.h"
#include "printing/printing.h"
#include "services/services.h"

namespace billing {

InvoiceValues LastInvoiceValues(const records::ChildRecord& child,
                                const records::NotesRecord& notes) {
  namespace pay = records::payment;
  const auto slot = child.slot(child.paymentCount());
  InvoiceValues v;
  v.periodFrom = records::ReadString(slot, pay::periodFrom);
  v.periodThrough = records::ReadString(slot, pay::periodThrough);
  // The seven days as the window held them, and their total as Hours Watched started.
  if (IsHourly(child)) {
    for (std::size_t d = 0; d < records::kWeekdays; ++d)
      v.weekdayHours[d] = AmountFieldText(records::ReadSingle(slot, pay::hours + 4 * d));
    v.hoursWatched = AmountFieldText(WeeklyTotal(v.weekdayHours));
  }
  // Balance Owed was Total less Amount Paid; Amount Due is worked out from the rate as the
  // invoice worked it out, and Amount Past Due is what is left of the Total.
  v.amountPaid = AmountFieldText(records::ReadReal48(slot, pay::amountPaid));
  v.balanceOwed = AmountFieldText(child.balanceOwed());
  v.total = AmountFieldText(ReadAmount(v.balanceOwed) + ReadAmount(v.amountPaid));
  long double due = 0.0L;
  if (PaidByTheHour(child))
    due = ReadAmount(HourlyAmountText(v.hoursWatched, RateOf(child)));
  else if (IsWeekly(child))
    due = ReadAmount(AmountFieldText(RateOf(child)));
  v.amountDue = AmountFieldText(due);
  v.amountPastDue = AmountFieldText(ReadAmount(v.total) - due);
  for (int k = 1; k <= kNoteLines; ++k)
    v.noteLines[static_cast<std::size_t>(k - 1)] = notes.get(records::notes::line(k));
  return v;
}

void PrintLastInvoice(services::AppState& state) {
  const records::ChildRecord& child = state.currentChild;
  const int k = child.paymentCount();
  if (k < 1 || k > static_cast<int>(records::kPaymentSlots) || child.slotFree(k)) {
    services::ShowProblem(state.ui, {" ", " No payment is recorded for this child yet:",
                                     " there is no invoice to print.", " "});
    return;
  }
  // A receipt is printed only for a payment that is on disk.
  if (state.unsavedChildren) {
    services::ShowProblem(state.ui,
                          {" ", " The last change to the children's records is not on disk:",
                           " no invoice is printed until it is saved.", " "});
    return;
  }
  if (!printing::PrinterReadyCheck(state, false)) return;
  PrintInvoiceWithRetry(state, LastInvoiceValues(child, state.notes));
}

}  // namespace billing
