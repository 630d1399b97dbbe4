// Pages as a PDF document: US Letter, a monospaced font that shows every CP437 letter,
// the text parts of each line as a printer prints them (control codes are not drawn), a
// line longer than the printer's 80 columns wrapped as the printer wraps it.
#pragma once

#include <string>

#include "pages/page.h"
#include "platform/outcome.h"

namespace pages {

// The lines a PDF page holds; a page that runs longer is continued on the next.
inline constexpr int kPdfLinesPerPage = 57;

// The document's bytes.
platform::Outcome<std::string> PdfDocument(const Pages& pages);

}  // namespace pages
