/*
 * Produces the emergency sheets of the children who are still enrolled. RunEmergency reads the
 * folder, narrows the chosen children to those whose end date has not passed, and hands
 * DeliverPages a function that makes the pages: either one table over all children or a sheet for
 * each child. Both functions pass every page to `take` and return how many there were.
 */
#include <functional>
#include <string>
#include <vector>

#include "pages/emergency_sheet.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"
#include "xfer/failure.h"
#include "xfer/field_text.h"
#include "xfer/sheets.h"
#include "xfer/usage.h"

namespace xfer {

namespace {

// The last day still counts: with today 1996-05-10, an end date of 1996-05-10 is current and
// 1996-05-09 is not. An end date that is blank or cannot be read as a date keeps the child in, so
// a doubtful record is not left off the sheets.
bool Current(const records::ChildRecord& child, const CalendarDate& today) {
  const auto end = DigitsDate(StoredText(child.bytes(), records::child::endDate));
  return !end || *end >= today;
}

}  // namespace

int RunEmergency(const Invocation& run) {
  if (!run.options.operands.empty()) {
    throw UsageFailure(run, "emergency takes no words, only options");
  }
  const DataSet data = ReadDataSet(ReadFolder(run.source.dir(), run.console.folderSteps), false,
                                   /*withHistory=*/false);
  // The clock is read once, so the choice of children and every page use the same date even if
  // midnight passes meanwhile.
  const platform::DateTime now = run.console.clock.now();
  const CalendarDate today{now.year, now.month, now.day};
  const auto children = ChosenChildren(run, data);
  constexpr std::string_view kNoCurrent = "no current child (every End Date has passed)";
  // Holds pointers, not copies of the records, so the data set must live until the pages are
  // delivered.
  std::vector<const records::ChildRecord*> current;
  for (const records::ChildRecord* child : children)
    if (Current(*child, today)) current.push_back(child);
  if (current.empty()) throw Failure::Told(std::string(kNoCurrent));
  if (run.options.table) {
    const pages::Pages pages = pages::EmergencyTable(data.provider, current, today);
    if (pages.size() > 1)
      run.console.err << "xfer4: the table of " << current.size() << " children takes "
                      << pages.size() << " pages (a page holds " << pages::kChildrenPerTablePage
                      << ")\n";
    const auto table = [&](const std::function<void(const Page&)>& take) {
      for (const Page& page : pages) take(page);
      return pages.size();
    };
    return DeliverPages(run, table, kNoCurrent);
  }
  // A sheet a child, made as it is written.
  const auto sheets = [&](const std::function<void(const Page&)>& take) {
    for (const records::ChildRecord* child : current)
      take(pages::EmergencySheet(data.provider, *child, today));
    return current.size();
  };
  return DeliverPages(run, sheets, kNoCurrent);
}

}  // namespace xfer
