#include "kit/keys.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "services/services.h"

namespace printing {

namespace {
constexpr std::uint8_t kPrinterNotReady = 5;
}

bool PrinterReadyCheck(services::AppState& state, bool alsoCloseAborts) {
  // Message 5 again and again until the printer is ready or the user leaves it with Esc;
  // leaving it with the close mark means try again. Under its text stand the printer and
  // the reason read from it, so that the user knows what to fix.
  for (platform::Outcome<> ready = state.printer.ready(); !ready; ready = state.printer.ready()) {
    services::ShowMessage(state.ui, kPrinterNotReady, " Printer " + ready.message());
    if (state.ui.lastKey() == kit::key::Esc) break;
  }
  const int key = state.ui.lastKey();
  if (key == kit::key::Esc || (alsoCloseAborts && key == kit::key::CloseClick)) return false;

  state.printer.beginJob();
  if (ReportPrinterFailure(state)) {
    state.printer.abandonJob();
    return false;
  }
  return true;
}

}  // namespace printing
