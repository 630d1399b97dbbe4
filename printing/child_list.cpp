#include <vector>

#include "pages/reports.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "services/services.h"

namespace printing {

void PrintChildList(services::AppState& state) {
  if (!PrinterReadyCheck(state, false)) {
    services::ClearWorkArea(state.ui);
    return;
  }
  // The walk through the roster leaves its last child current, as every walk does.
  std::vector<records::ChildRecord> children;
  children.reserve(state.roster.count());
  for (std::uint32_t i = 1; i <= state.roster.count(); ++i) {
    state.roster.goTo(i);
    state.roster.fetchCurrent(state.currentChild);
    children.push_back(state.currentChild);
  }
  SendPages(state, pages::ChildList(children, state.provider));
}

}  // namespace printing
