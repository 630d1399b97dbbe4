/*
 * Turns the invoice's texts into the numbers the page needs, and writes the page to the printer.
 */
#include "billing/invoice.h"
#include "pages/invoice.h"
#include "pages/printer_pages.h"

namespace billing {

pages::InvoiceFigures FiguresOf(const records::ChildRecord& child, const InvoiceValues& invoice) {
  pages::InvoiceFigures f;
  f.periodFrom = invoice.periodFrom;
  f.periodThrough = invoice.periodThrough;
  f.amountDue = ReadAmount(invoice.amountDue);
  f.amountPastDue = ReadAmount(invoice.amountPastDue);
  f.total = ReadAmount(invoice.total);
  f.amountPaid = ReadAmount(invoice.amountPaid);
  f.balanceOwed = ReadAmount(invoice.balanceOwed);
  f.hoursWatched = ReadAmount(invoice.hoursWatched);
  f.noteLines.assign(invoice.noteLines.begin(), invoice.noteLines.end());
  // The hours are handed over for every child; this flag tells the page whether they belong on it,
  // and only the exact unit HOURLY sets it.
  f.hoursShown = IsHourly(child);
  return f;
}

void PrintInvoice(services::AppState& state, const InvoiceValues& invoice) {
  const records::ChildRecord& child = state.currentChild;
  // No result comes back from here: PrintOnce learns of a failure by asking the printer's job
  // afterwards.
  pages::WritePages(state.printer, pages::Invoice(child, state.provider, FiguresOf(child, invoice),
                                                  state.currentDriver, state.clock.now().year));
}

}  // namespace billing
