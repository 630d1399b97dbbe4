// Pages as a printer takes them: each line ends in CR LF, each page in a form feed and
// CR LF. brelo4 and xfer4 send every printout this way.
#pragma once

#include <string>

#include "pages/page.h"
#include "platform/printer.h"

namespace pages {

// What a print server lists every printout of brelo4 and xfer4 under.
inline constexpr const char* kPrintJobTitle = "BRELO 4";

// Every byte the printer is sent for the pages.
std::string PrinterBytes(const Pages& pages);

// Sends the pages through the printer's job (begun by its ready check): the lines, a form
// feed after each page, the last one ending the job (no pages: the job is dropped).
// printer.job() tells how it went.
void WritePages(platform::PrinterStream& printer, const Pages& pages);

}  // namespace pages
