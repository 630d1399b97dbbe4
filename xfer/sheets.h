// Printable sheets (the statement, the emergency sheet): pages of CP437 text lines, sent
// as plain text, to the printer, or into a PDF file, whichever the options ask for.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/outcome.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"

namespace xfer {

// The lines a page of a sheet holds: as many as the PDF's page (and a printed page) has.
inline constexpr int kSheetLinesPerPage = 57;

struct Page {
  std::vector<std::string> lines;  // CP437, no line ends
};

// Makes the pages one by one, handing each to `take`; returns how many it made.
using PageMaker = std::function<std::size_t(const std::function<void(const Page&)>& take)>;

// Prints the pages as one job on the printer that Printer.400 in `dataDir` names, each
// line ending in CR LF, each page in a form feed.
platform::Outcome<> PrintPages(const std::vector<Page>& pages,
                               const std::filesystem::path& dataDir);

// The pages as a PDF document: US Letter, a monospaced font that shows every CP437
// letter, a page that runs long continued on the next.
platform::Outcome<> WritePdf(const std::vector<Page>& pages, const std::filesystem::path& path);

// The children --child names (all of them without it); nullopt, after telling the user,
// when no child has that name.
std::optional<std::vector<const records::ChildRecord*>> ChosenChildren(const Invocation& run,
                                                                       const DataSet& data);

// Text to standard output or -o FILE unless --print or --pdf is given (written as the
// pages are made), then the printer and the PDF as asked; returns the exit code. When
// there is no page, nothing is delivered and `noPage` is told on the error stream.
int DeliverPages(const Invocation& run, const PageMaker& make, std::string_view noPage);

}  // namespace xfer
