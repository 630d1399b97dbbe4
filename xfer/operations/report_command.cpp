#include <string_view>
#include <vector>

#include "pages/printer_pages.h"
#include "pages/reports.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_source.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/sheets.h"

namespace xfer {

namespace {

enum class Report { ChildList, Information, History };

struct ReportRow {
  std::string_view word;
  Report report;
};

constexpr ReportRow kReports[] = {
    {"child-list", Report::ChildList},
    {"information", Report::Information},
    {"history", Report::History},
};

const ReportRow* FindReport(const Options& options) {
  if (options.operands.size() != 1) return nullptr;
  for (const ReportRow& row : kReports) {
    if (row.word == options.operands[0]) return &row;
  }
  return nullptr;
}

// The report's pages as brelo4 prints them from the same records: the list of every
// child, or one sheet (one history) after another for each child chosen.
pages::Pages ReportPages(Report report, const DataSet& data,
                         const std::vector<const records::ChildRecord*>& children, int year) {
  if (report == Report::ChildList) return pages::ChildList(data.children, data.provider);
  pages::Pages all;
  for (const records::ChildRecord* child : children) {
    const pages::Pages one = report == Report::Information
                                 ? pages::InformationSheet(*child, data.provider)
                                 : pages::PaymentHistory(*child, data.provider, year);
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

// The pages as a terminal is sent them: the text's control bytes (a name may hold ESC) and
// bytes no terminal takes as text shown escaped, the driver's codes as they are.
pages::Pages ShownOnTerminal(pages::Pages pages) {
  for (pages::Page& page : pages)
    for (pages::Line& line : page.lines)
      for (pages::Part& part : line.parts)
        if (part.kind == pages::Part::Kind::Text) part.bytes = MessageText(part.bytes);
  return pages;
}

}  // namespace

int RunReport(const Invocation& run) {
  const ReportRow* row = FindReport(run.options);
  if (!row) {
    throw UsageFailure(run, "report needs one of the words child-list, information or history");
  }
  if (row->report == Report::ChildList && run.options.childName) {
    throw UsageFailure(run,
                       "the child list lists every child; --child is for information and "
                       "history");
  }
  const DataSet data = ReadDataSet(run.source.read(run.console.folderSteps));
  const auto children = ChosenChildren(run, data);
  if (row->report != Report::ChildList && children.empty())
    throw Failure::Told("the child file holds no child; there is no report to make");
  const pages::Pages pages = ReportPages(row->report, data, children, run.console.clock.now().year);
  const bool terminal = run.console.outIsTerminal && !run.options.outputFile;
  return DeliverPrintout(run, pages,
                         pages::PrinterBytes(terminal ? ShownOnTerminal(pages) : pages));
}

}  // namespace xfer
