/*
 * Prints the information sheet for the current child and provider, provided the printer check
 * passes.
 */
#include "pages/reports.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "services/colours.h"

namespace printing {

namespace {

constexpr kit::Rect kAbortFill{20, 5, 60, 20};
constexpr std::uint8_t kFullBlock = 219;

}  // namespace

void PrintInformationSheet(services::AppState& state) {
  if (!PrinterReadyCheck(state, false)) {
    // Nothing is sent in this case; the area is filled with blocks in the backdrop colour instead.
    state.ui.screen().fill(kAbortFill, kFullBlock,
                           services::Attr(state.ui, services::Role::FormBackdrop));
    return;
  }
  SendPages(state, pages::InformationSheet(state.currentChild, state.provider));
}

}  // namespace printing
