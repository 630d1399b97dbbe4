// Printouts of xfer4 (the statement, the emergency sheet, brelo4's reports): pages sent as
// text, to the printer, or into a PDF file, whichever the options ask for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pages/page.h"
#include "pages/pdf.h"
#include "platform/outcome.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"

namespace xfer {

// The lines a page of a sheet holds: as many as the PDF's page (and a printed page) has.
inline constexpr int kSheetLinesPerPage = pages::kPdfLinesPerPage;

using pages::Page;

// The pages as UTF-8 text, trailing spaces dropped, a blank line between pages.
std::string PagesText(const std::vector<Page>& pages);

// Prints the pages as one job on the printer that Printer.400 in `dataDir` names, each
// line ending in CR LF, each page in a form feed.
platform::Outcome<> PrintPages(const pages::Pages& pages, const std::filesystem::path& dataDir);

// The children --child names (all of them without it); nullopt, after telling the user,
// when no child has that name.
std::optional<std::vector<const records::ChildRecord*>> ChosenChildren(const Invocation& run,
                                                                       const DataSet& data);

// `text` to standard output or -o FILE unless --print or --pdf is given, then the pages
// to the printer and as a PDF as asked; returns the exit code.
int DeliverPrintout(const Invocation& run, const pages::Pages& pages, std::string_view text);

// A sheet: its lines without the spaces at their ends, the text in UTF-8 (PagesText).
int DeliverPages(const Invocation& run, const std::vector<Page>& pages);

}  // namespace xfer
