/*
 * Deletes one child from the current or the archived records, together with the history entries
 * and visits that carry the same name key. RunDelete gives RunWritingCommand two callbacks: one
 * reads the folder, edits it in memory and returns the plan of lines and files, the other asks for
 * consent. They share `name`, which the first must have filled before the question can show it.
 */
#include <algorithm>
#include <iostream>

#include "records/child_names.h"
#include "xfer/access/folder_records.h"
#include "xfer/access/write_session.h"
#include "xfer/base/commands.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"

namespace xfer {

namespace {

// No input stream, or the end of input, counts as no. So does any answer but the four spellings
// below: "Yes" deletes nothing.
bool SaidYes(const Invocation& run, const std::string& name) {
  run.console.out << "Delete every record of " << name
                  << " for good? The backups still hold the data. [y/N] " << std::flush;
  std::string answer;
  if (run.console.in == nullptr || !std::getline(*run.console.in, answer)) return false;
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES";
}

}  // namespace

int RunDelete(const Invocation& run) {
  const auto& o = run.options;
  if (!o.operands.empty() || !o.childName) {
    throw UsageFailure(run, "delete needs --child NAME");
  }
  std::string name;
  const int code = RunWritingCommand(
      run, "delete",
      [&] {
        FolderRecords folder = ReadFolderRecords(run);
        const NamedChild found = OneChildNamed(folder, *o.childName, true);
        auto& records = found.archived ? folder.archived : folder.children;
        // A copy, not a reference: the erase below moves later records into this place, and the
        // name key is still taken from the child after that.
        const records::ChildRecord child = records[found.index];
        name = ShownName(child);
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(found.index));

        // The history keeps the name with each entry: those entries go too.
        const std::string key = records::NameKey(child);
        auto& history = folder.history;
        // remove_if only brings the entries that stay to the front, in their order. The tail it
        // leaves is what goes, so its length is taken before the erase.
        const auto gone = std::remove_if(history.begin(), history.end(),
                                         [&](const auto& h) { return records::NameKey(h) == key; });
        const auto entries = static_cast<std::size_t>(history.end() - gone);
        history.erase(gone, history.end());

        Plan plan;
        plan.lines.push_back("delete the record of " + name + " from the " +
                             (found.archived ? "archive" : "child file"));
        // Only the file that held the record is written again; the history and the attendance file
        // join the plan only when they lose something.
        plan.files.push_back(found.archived ? ArchivePlan(folder.archived)
                                            : ChildFilePlan(folder.children));
        if (entries > 0) {
          plan.lines.push_back("delete " + std::to_string(entries) + " entries of " + name +
                               " from the payment history");
          plan.files.push_back(HistoryPlan(history));
        }
        // The visits signed in and out at the door go as well.
        auto& visits = folder.visits;
        const auto left = std::remove_if(visits.begin(), visits.end(),
                                         [&](const auto& v) { return v.childName == key; });
        const auto signedIn = static_cast<std::size_t>(visits.end() - left);
        visits.erase(left, visits.end());
        if (signedIn > 0) {
          plan.lines.push_back("delete " + std::to_string(signedIn) + " visits of " + name +
                               " from the attendance file");
          plan.files.push_back(AttendancePlan(visits));
        }
        return plan;
      },
      [&] { return o.yes || SaidYes(run, name); });
  if (code == kExitOk) {
    run.console.out << "The data of " << name
                    << " is still in the backups made before; remove those too if it must be "
                       "gone everywhere.\n";
  }
  return code;
}

}  // namespace xfer
