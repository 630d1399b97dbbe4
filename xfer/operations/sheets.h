// Printouts of xfer4 (the statement, the emergency sheet, brelo4's reports): pages sent as
// text, to the printer, or into a PDF file, whichever the options ask for.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pages/page.h"
#include "platform/outcome.h"
#include "xfer/access/data_folder.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"

namespace xfer {

using pages::Page;

// Makes the pages one by one, handing each to `take`; returns how many it made.
using PageMaker = std::function<std::size_t(const std::function<void(const Page&)>& take)>;

// Prints the pages as one job on the printer that Printer.400 in `dataDir` names, each
// line ending in CR LF, each page in a form feed.
platform::Outcome<> PrintPages(const pages::Pages& pages, const std::filesystem::path& dataDir);

// The children --child names (all of them without it); a Failure when no child has that
// name.
std::vector<const records::ChildRecord*> ChosenChildren(const Invocation& run, const DataSet& data);
// What ChosenChildren throws when no child has the name.
Failure NoChildNamed(std::string_view name);

// `text` to standard output or -o FILE unless --print or --pdf is given, then the pages
// to the printer and as a PDF as asked; returns the exit code.
int DeliverPrintout(const Invocation& run, const pages::Pages& pages, std::string_view text);

// A sheet: its lines without the spaces at their ends, the text in UTF-8 to -o FILE, or to
// standard output unless --print or --pdf is given, then the pages to the printer and as a
// PDF as asked; returns the exit code. The pages are made once: text alone is written as
// they are made. When there is no page, nothing is delivered and `noPage` is told on the
// error stream.
int DeliverPages(const Invocation& run, const PageMaker& make, std::string_view noPage);

}  // namespace xfer
