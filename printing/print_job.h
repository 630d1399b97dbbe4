// Sending a printout's pages through the job the ready check began, and telling the user
// about a job that could not be printed.
#pragma once

#include <string_view>

#include "pages/page.h"
#include "services/app_state.h"

namespace printing {

// Sends the pages through state.printer's job, ending it, and tells the user at once when
// the job failed. True when the pages reached the printer whole.
bool SendPages(services::AppState& state, const pages::Pages& pages);

// A box of the program's own telling the user about a problem, the text broken into lines
// that fit the box.
void ShowPrintingProblem(kit::Ui& ui, std::string_view heading, std::string_view text);

// After a job: when the printer failed during it, tells the user at once in a box what
// went wrong. True when the job failed.
bool ReportPrinterFailure(services::AppState& state);

}  // namespace printing
