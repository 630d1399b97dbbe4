/*
 * Settles, before an invoice is printed, whether it can be. The printer is asked until it is ready
 * or the user chooses to record without printing or to leave. Print is returned only with a job
 * begun, which is left open for the page to be written into.
 */
#include "billing/invoice.h"
#include "kit/message_box.h"
#include "kit/word_wrap.h"
#include "printing/print_job.h"
#include "services/question_box.h"
#include "services/services.h"

namespace billing {

namespace {

constexpr std::uint8_t kPrinterNotReady = 5;
constexpr std::size_t kReasonWidth = 58;

// Message 5 with the printer and the reason read from it under its text, and a second
// button that records the payment without printing it.
services::Answer AskNotReady(services::AppState& state, const std::string& reason) {
  services::NumberedMessageText message = services::MessageText(kPrinterNotReady);
  std::vector<std::string> why = kit::BoxTextLines("Printer " + reason, kReasonWidth);
  // The reason may take only the rows that the message's own lines leave free on the screen.
  why = kit::FitBoxLines(state.ui, message.title, std::move(why), kit::kColumns - 5,
                         kit::kRows - 6 - static_cast<int>(message.lines.size()));
  // The reason goes in above the message's last line, so the message must have at least one.
  message.lines.insert(message.lines.end() - 1, why.begin(), why.end());
  services::AlertBeep(state.ui);
  return services::Ask(
      state.ui, {message.title, message.lines, " ~T~ry again ", " ~R~ecord without printing "});
}

}  // namespace

InvoicePrinting InvoicePrinterCheck(services::AppState& state) {
  for (platform::Outcome<> ready = state.printer.ready(); !ready; ready = state.printer.ready()) {
    const services::Answer answer = AskNotReady(state, ready.message());
    if (answer == services::Answer::Escaped) return InvoicePrinting::Leave;
    if (answer == services::Answer::Second) return InvoicePrinting::RecordOnly;
  }
  state.printer.beginJob();
  if (printing::ReportPrinterFailure(state)) {
    // A job that failed to begin is dropped before leaving.
    state.printer.abandonJob();
    return InvoicePrinting::Leave;
  }
  return InvoicePrinting::Print;
}

}  // namespace billing
