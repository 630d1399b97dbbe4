/*
 * Makes emergency sheets for the children whose End Date has not passed, or a table of them with
 * --table. RunEmergency first goes through the children and notes only the places of those wanted;
 * the records are then filled by place, all together for the table and one by one for the sheets.
 * Either way DeliverPages gets a function that hands over the pages and returns their number.
 */
#include <functional>
#include <string>
#include <vector>

#include "pages/emergency_sheet.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_source.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/child_fields.h"
#include "xfer/operations/sheets.h"

namespace xfer {

namespace {

// The End Date itself is still a current day, and a child whose field gives no date counts as
// current.
bool Current(const records::ChildRecord& child, const CalendarDate& today) {
  const auto end = DigitsDate(StoredText(child.bytes(), records::child::endDate));
  return !end || *end >= today;
}

}  // namespace

int RunEmergency(const Invocation& run) {
  if (!run.options.operands.empty()) {
    throw UsageFailure(run, "emergency takes no words, only options");
  }
  const ChildFieldSet data =
      ReadChildFieldSet(run.source.read(run.console.folderSteps), /*withArchive=*/false);
  const platform::DateTime now = run.console.clock.now();
  const CalendarDate today{now.year, now.month, now.day};
  // The children --child names (all without it), and of those the current ones, by their
  // place among the children.
  bool named = false;
  std::vector<std::size_t> current;
  std::size_t at = 0;
  ForEachChild(data.children, [&](const records::ChildRecord& child) {
    if (!run.options.childName || NamedAs(child, *run.options.childName)) {
      named = true;
      if (Current(child, today)) current.push_back(at);
    }
    // Counts the children passed over as well, since fill() takes a place among all of them.
    ++at;
  });
  // Comes before the check for no current child, so that a mistyped name is not reported as an End
  // Date that has passed.
  if (run.options.childName && !named) throw NoChildNamed(*run.options.childName);
  constexpr std::string_view kNoCurrent = "no current child (every End Date has passed)";
  if (current.empty()) throw Failure::Told(std::string(kNoCurrent));
  if (run.options.table) {
    // Has its full size from the start: `shown` keeps pointers into it, which growth would break.
    std::vector<records::ChildRecord> children(current.size(), records::ChildRecord::NewChild());
    std::vector<const records::ChildRecord*> shown;
    for (std::size_t i = 0; i < current.size(); ++i) {
      data.children.fill(current[i], children[i]);
      shown.push_back(&children[i]);
    }
    const pages::Pages pages = pages::EmergencyTable(data.provider, shown, today);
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
    // Filled again for each sheet, so one full record is enough for any number of children.
    records::ChildRecord child = records::ChildRecord::NewChild();
    for (const std::size_t i : current) {
      data.children.fill(i, child);
      take(pages::EmergencySheet(data.provider, child, today));
    }
    return current.size();
  };
  return DeliverPages(run, sheets, kNoCurrent);
}

}  // namespace xfer
