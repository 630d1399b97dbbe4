// Pages as a PDF document: US Letter, a monospaced font that shows every CP437 letter,
// the text parts of each line as a printer prints them (control codes are not drawn), a
// line longer than the printer's 80 columns wrapped as the printer wraps it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "pages/page.h"
#include "platform/outcome.h"

namespace pages {

// The lines a PDF page holds; a page that runs longer is continued on the next.
inline constexpr int kPdfLinesPerPage = 57;

// The printer's columns: a longer line goes on in the next row of the paper.
inline constexpr std::size_t kPrinterColumns = 80;

// The rows of paper a line of text takes, and of a PDF's page, which draws it as the
// paper shows it: every character counts, a space the printer wraps included.
inline std::size_t PrintedRows(std::string_view text) {
  return std::max<std::size_t>(1, (text.size() + kPrinterColumns - 1) / kPrinterColumns);
}

// The document's bytes.
platform::Outcome<std::string> PdfDocument(const Pages& pages);

}  // namespace pages
