#include <string>

#include "printing/blocks.h"
#include "printing/format.h"
#include "printing/printing.h"
#include "records/year_to_date.h"
#include "services/services.h"

namespace printing {

namespace {

constexpr int kSlots = static_cast<int>(records::kPaymentSlots);

std::string Entry(const records::ChildRecord& c, int k) {
  const auto slot = c.slot(k);
  return records::ReadString(slot, records::payment::entryDate) + "       $" +
         PrintedAmount(records::ReadReal48(slot, records::payment::amountPaid));
}

}  // namespace

void PrintPaymentHistory(services::AppState& state) {
  if (!PrinterReadyCheck(state, true)) {
    services::ClearWorkArea(state.ui);
    return;
  }
  const records::ChildRecord& c = state.currentChild;
  platform::PrinterStream& p = state.printer;

  PrintReportHeading(p, "                                PAYMENT HISTORY", state.provider, '_');
  PrintLine(p, c.get(records::child::childName));
  p.endLine();
  PrintLine(p, "Date                Amount            Date              Amount");
  PrintSeparatorLine(p, '_');

  // A left entry leaves its line open; the next entry printed, right or left, follows it.
  // Every slot up to the last is listed.
  for (int i = 1; i <= kSlots; ++i) {
    if (c.slotFree(i)) continue;
    p.write(Entry(c, i) + std::string(13, ' '));
    ++i;
    if (i <= kSlots && !c.slotFree(i)) PrintLine(p, Entry(c, i));
  }
  p.endLine();

  p.write(SeparatorLine('_'));
  // The payments of the report's year, not the stored total that runs on from year to year.
  const long double paidThisYear = records::PaidInYear(c, state.clock.now().year);
  PrintLine(p, " Total Amount Paid Year To Date : $" + PrintedAmount(paidThisYear));
  PrintLine(p, "Total Amount Outstanding       : $" + PrintedAmount(c.balanceOwed()));
  p.formFeed();
  ReportPrinterFailure(state);
}

}  // namespace printing
