/*
 * Writes report text to the printer stream line by line and tells the user on screen when printing
 * fails. The printing functions return no result, so a caller learns of a failed job by calling
 * ReportPrinterFailure afterwards, which passes the job's message to ShowPrintingProblem.
 */
#include "printing/blocks.h"

#include <string>
#include <vector>

#include "kit/word_wrap.h"
#include "printing/format.h"
#include "services/services.h"

namespace printing {

namespace {

constexpr std::size_t kBoxTextWidth = 60;

}  // namespace

void PrintLine(platform::PrinterStream& printer, std::string_view text) {
  printer.write(text);
  printer.endLine();
}

void PrintSeparatorLine(platform::PrinterStream& printer, char c) {
  PrintLine(printer, SeparatorLine(c));
}

void PrintProviderHeading(platform::PrinterStream& printer,
                          const records::ProviderRecord& provider) {
  for (const std::string& line : ProviderHeading(provider)) PrintLine(printer, line);
}

void PrintReportHeading(platform::PrinterStream& printer, std::string_view title,
                        const records::ProviderRecord& provider, char rule) {
  PrintLine(printer, title);
  printer.endLine();
  PrintProviderHeading(printer, provider);
  printer.endLine();
  PrintSeparatorLine(printer, rule);
}

void ShowPrintingProblem(kit::Ui& ui, std::string_view heading, std::string_view text) {
  // The heading and the text are wrapped separately, so the text starts on a line of its own; the
  // single-space lines leave a margin above and below.
  std::vector<std::string> lines{" "};
  for (const std::string_view part : {heading, text}) {
    const std::vector<std::string> wrapped = kit::BoxTextLines(part, kBoxTextWidth);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
  }
  lines.push_back(" ");
  services::ShowProblem(ui, lines);
}

bool ReportPrinterFailure(services::AppState& state) {
  const platform::Outcome<>& job = state.printer.job();
  // The job outcome is true on success, the reverse of what this function returns.
  if (job) return false;
  ShowPrintingProblem(state.ui, "The printout did not reach the printer:", job.message());
  return true;
}

}  // namespace printing
