#include <algorithm>

#include "billing/invoice.h"
#include "kit/keys.h"
#include "kit/message_box.h"
#include "kit/window.h"
#include "kit/word_wrap.h"
#include "services/colours.h"
#include "services/services.h"

namespace billing {

namespace {

constexpr int kTryAgainResult = 12;
constexpr int kSkipResult = 13;
constexpr std::size_t kTextWidth = 56;

constexpr const char* kNotReady =
    "The printer is not ready: it is off line, out of paper or switched off.";

// The box that tells what went wrong and asks whether to print again. True: try again.
bool OfferRetry(services::AppState& state, const std::string& problem, bool saved) {
  std::vector<std::string> why = kit::BoxTextLines(problem, kTextWidth);
  // The problem is cut to what the screen holds beside the two lines and the buttons.
  why = kit::FitBoxLines(state.ui, " PRINTER ", std::move(why), kit::kColumns - 3, kit::kRows - 6);
  std::vector<std::string> lines{" The invoice did not reach the printer."};
  lines.insert(lines.end(), why.begin(), why.end());
  lines.push_back(saved ? " The payment is saved. Print the invoice again?"
                        : " The payment could not be saved. Print the invoice again?");
  std::size_t inner = 0;
  for (const std::string& line : lines) inner = std::max(inner, line.size() + 1);
  const int width = static_cast<int>(inner) + 2;
  const int height = static_cast<int>(lines.size()) + 4;
  const int left = (kit::kColumns - width) / 2 + 1;
  const int top = (kit::kRows - height) / 2 + 1;

  kit::WindowSpec layout;
  layout.frame = {left, top, left + width - 1, top + height - 1};
  layout.borderStyle = 4;
  const std::uint8_t attr = services::Attr(state.ui, services::Role::AskAgain);
  layout.borderAttr = layout.titleAttr = layout.interiorAttr = attr;
  layout.title = " PRINTER ";
  const kit::Window window(state.ui, layout);
  for (std::size_t i = 0; i < lines.size(); ++i)
    state.ui.screen().write(window.screenCol(1), window.screenRow(1 + static_cast<int>(i)),
                            lines[i], attr);

  const int buttonRow = static_cast<int>(lines.size()) + 2;
  const kit::ItemSpec tryAgain = kit::ButtonItem(" ~T~ry again ", width / 2 - 13, buttonRow,
                                                 kTryAgainResult, kit::key::Alt('T'));
  const kit::ItemSpec skip =
      kit::ButtonItem(" ~S~kip ", width / 2 + 3, buttonRow, kSkipResult, kit::key::Alt('S'));

  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui, {tryAgain, skip}, options);
  return form.run() == kTryAgainResult;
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

bool PrintInvoiceWithRetry(services::AppState& state, const InvoiceValues& invoice, bool saved) {
  // The first attempt uses the job the readiness check began before the form was shown.
  for (bool jobBegun = true;; jobBegun = false) {
    const platform::Outcome<> printed = PrintOnce(state, invoice, jobBegun);
    if (printed) return true;
    services::AlertBeep(state.ui);
    if (!OfferRetry(state, printed.message(), saved)) return false;
  }
}

}  // namespace billing
