/*
 * Sends finished pages into a job begun beforehand and turns a failed job into a single message
 * box. Success is judged from the printer's job state, which PrinterReadyCheck also asks about
 * right after beginning the job.
 */
#include "printing/print_job.h"

#include <string>
#include <vector>

#include "kit/word_wrap.h"
#include "pages/printer_pages.h"
#include "services/services.h"

namespace printing {

namespace {

constexpr std::size_t kBoxTextWidth = 60;

}  // namespace

bool SendPages(services::AppState& state, const pages::Pages& pages) {
  pages::WritePages(state.printer, pages);
  return !ReportPrinterFailure(state);
}

void ShowPrintingProblem(kit::Ui& ui, std::string_view heading, std::string_view text) {
  std::vector<std::string> lines{" "};
  for (const std::string_view part : {heading, text}) {
    // Heading and text are wrapped separately, so the text starts on a line of its own.
    const std::vector<std::string> wrapped = kit::BoxTextLines(part, kBoxTextWidth);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
  }
  lines.push_back(" ");
  services::ShowProblem(ui, lines);
}

bool ReportPrinterFailure(services::AppState& state) {
  const platform::Outcome<>& job = state.printer.job();
  // A job in good order shows no box, so a caller can ask after a step without disturbing the
  // user.
  if (job) return false;
  ShowPrintingProblem(state.ui, "The printout did not reach the printer:", job.message());
  return true;
}

}  // namespace printing
