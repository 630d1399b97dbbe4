#include "billing/invoice.h"
#include "kit/message_box.h"
#include "kit/word_wrap.h"
#include "services/question_box.h"
#include "services/services.h"

namespace billing {

namespace {

constexpr std::size_t kTextWidth = 56;
constexpr std::string_view kTitle = " PRINTER ";

constexpr const char* kNotReady =
    "The printer is not ready: it is off line, out of paper or switched off.";

// The box that tells what went wrong and asks whether to print again. True: try again.
bool OfferRetry(services::AppState& state, const std::string& problem) {
  std::vector<std::string> why = kit::BoxTextLines(problem, kTextWidth);
  // The problem is cut to what the screen holds beside the two lines and the buttons.
  why = kit::FitBoxLines(state.ui, kTitle, std::move(why), kit::kColumns - 3, kit::kRows - 6);
  std::vector<std::string> lines{" The invoice did not reach the printer."};
  lines.insert(lines.end(), why.begin(), why.end());
  lines.push_back(" The payment is saved. Print the invoice again?");
  lines.push_back(" ");
  return services::Ask(state.ui, {kTitle, lines, " ~T~ry again ", " ~S~kip "}) ==
         services::Answer::First;
}

// One attempt at the page.
platform::Outcome<> PrintOnce(services::AppState& state, const InvoiceValues& invoice,
                              bool jobBegun) {
  platform::PrinterStream& printer = state.printer;
  if (!printer.ready()) {
    printer.abandonJob();
    return platform::Failure{kNotReady};
  }
  if (!jobBegun) {
    printer.beginJob();
    if (!printer.job()) {
      platform::Outcome<> begun = printer.job();
      printer.abandonJob();
      return begun;
    }
  }
  PrintInvoice(state, invoice);
  return printer.job();
}

}  // namespace

bool PrintInvoiceWithRetry(services::AppState& state, const InvoiceValues& invoice) {
  // The first attempt uses the job the readiness check began.
  for (bool jobBegun = true;; jobBegun = false) {
    const platform::Outcome<> printed = PrintOnce(state, invoice, jobBegun);
    if (printed) return true;
    services::AlertBeep(state.ui);
    if (!OfferRetry(state, printed.message())) return false;
  }
}

}  // namespace billing
