// Printed building blocks written to the printer stream, and the report of a job that
// could not be printed.
#pragma once

#include <string_view>

#include "platform/printer.h"
#include "records/small_records.h"
#include "services/app_state.h"

namespace printing {

// The text, then CR LF.
void PrintLine(platform::PrinterStream& printer, std::string_view text);
// SeparatorLine of `c`, then CR LF.
void PrintSeparatorLine(platform::PrinterStream& printer, char c);
// The five ProviderHeading lines, each ending in CR LF.
void PrintProviderHeading(platform::PrinterStream& printer,
                          const records::ProviderRecord& provider);
// The head of a report: its title line, a blank line, the provider heading, a blank line
// and a separator line of `rule`.
void PrintReportHeading(platform::PrinterStream& printer, std::string_view title,
                        const records::ProviderRecord& provider, char rule);

// A box of the program's own telling the user about a problem, the text broken into lines
// that fit the box.
void ShowPrintingProblem(kit::Ui& ui, std::string_view heading, std::string_view text);

// After a job: when the printer failed during it, tells the user at once in a box what
// went wrong. True when the job failed.
bool ReportPrinterFailure(services::AppState& state);

}  // namespace printing
