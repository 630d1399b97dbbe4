/*
 * Prints one child's payment history for the clock's current year: the ready check begins the
 * print job, and the pages built for the child then go into it.
 */
#include "pages/reports.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "services/services.h"

namespace printing {

void PrintPaymentHistory(services::AppState& state) {
  if (!PrinterReadyCheck(state, true)) {
    services::ClearWorkArea(state.ui);
    return;
  }
  SendPages(state,
            pages::PaymentHistory(state.currentChild, state.provider, state.clock.now().year));
}

}  // namespace printing
