/*
 * Moves child records between the child file and the archive, in either direction. Both commands
 * work inside RunWritingCommand: they read the folder's records, flag the chosen ones in a list
 * parallel to the source, and return a Plan of the lines to tell and the new contents of both
 * files. Move serves both directions, its source and destination swapped.
 */
#include <algorithm>

#include "xfer/access/data_folder.h"
#include "xfer/access/folder_records.h"
#include "xfer/access/write_session.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"

namespace xfer {

namespace {

// The End Date must be strictly earlier: with 06/30/1996 typed, a child who ended on 06/30/1996
// stays and one who ended on 06/29/1996 goes. An End Date that does not read as a date never
// matches, so that child stays too.
bool EndedBefore(const records::ChildRecord& child, const CalendarDate& date) {
  const auto end = DigitsDate(StoredText(child.bytes(), records::child::endDate));
  return end && *end < date;
}

// Moves the records picked out of `from` to `to`, kept in the order brelo4 sorts.
void Move(std::vector<records::ChildRecord>& from, std::vector<records::ChildRecord>& to,
          const std::vector<bool>& picked) {
  // `picked` must hold a flag for each record of `from`, as it is indexed unchecked. From A, B, C
  // with only B flagged, B joins `to`, and A and C stay in their order; only `to` is sorted again.
  std::vector<records::ChildRecord> staying;
  for (std::size_t i = 0; i < from.size(); ++i) (picked[i] ? to : staying).push_back(from[i]);
  from = std::move(staying);
  to = SortedAsBrelo(std::move(to));
}

}  // namespace

int RunArchive(const Invocation& run) {
  const auto& o = run.options;
  // The two has_value() results are equal when both options are given and when neither is, so one
  // comparison refuses both cases.
  if (!o.operands.empty() || o.endedBefore.has_value() == o.childName.has_value())
    throw UsageFailure(run, "archive needs either --ended-before DATE or --child NAME");
  std::optional<CalendarDate> before;
  if (o.endedBefore) {
    before = TypedDate(*o.endedBefore);
    if (!before) throw UsageFailure(run, "--ended-before needs a real date as MM/DD/YYYY");
  }
  return RunWritingCommand(run, "archive", [&] {
    FolderRecords folder = ReadFolderRecords(run);
    std::vector<bool> picked(folder.children.size(), false);
    if (before) {
      for (std::size_t i = 0; i < picked.size(); ++i)
        picked[i] = EndedBefore(folder.children[i], *before);
    } else {
      picked[OneChildNamed(folder, *o.childName, false).index] = true;
    }
    Plan plan;
    // The lines are made before Move, which replaces folder.children and so ends the match between
    // its indexes and `picked`.
    for (std::size_t i = 0; i < picked.size(); ++i) {
      if (!picked[i]) continue;
      const auto& child = folder.children[i];
      plan.lines.push_back(ShownName(child) + " (End Date " +
                           DateText(StoredText(child.bytes(), records::child::endDate)) +
                           ") to the archive " + records::kArchiveFileName);
    }
    if (plan.lines.empty()) {
      plan.lines.push_back("no child's End Date is before " + *o.endedBefore);
      return plan;
    }
    Move(folder.children, folder.archived, picked);
    plan.files = {ChildFilePlan(folder.children), ArchivePlan(folder.archived)};
    return plan;
  });
}

int RunUnarchive(const Invocation& run) {
  const auto& o = run.options;
  if (!o.operands.empty() || !o.childName) throw UsageFailure(run, "unarchive needs --child NAME");
  return RunWritingCommand(run, "unarchive", [&] {
    FolderRecords folder = ReadFolderRecords(run);
    // The archive stands in as the list of children here, so that the name is looked up among the
    // archived records. The list is a copy in the same order, so the index found also fits
    // folder.archived.
    FolderRecords archive{folder.archived, {}, {}, {}};
    const std::size_t at = OneChildNamed(archive, *o.childName, false).index;
    const records::ChildRecord& child = folder.archived[at];
    const bool taken = std::any_of(folder.children.begin(), folder.children.end(),
                                   [&](const auto& c) { return NamedAs(c, ShownName(child)); });
    if (taken && !o.allowSameName) {
      throw Failure::Refused(
          "a child named \"" + ShownName(child) +
          "\" is in the child file already; give --allow-same-name to have both.");
    }
    Plan plan;
    // `child` refers into folder.archived, which Move replaces, so its name must be used before
    // that.
    plan.lines.push_back(ShownName(child) + " from the archive back to the child file");
    std::vector<bool> picked(folder.archived.size(), false);
    picked[at] = true;
    Move(folder.archived, folder.children, picked);
    plan.files = {ChildFilePlan(folder.children), ArchivePlan(folder.archived)};
    return plan;
  });
}

}  // namespace xfer
