#include <cerrno>
#include <cstring>

#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "platform/run_error.h"
#include "records/child_names.h"
#include "xfer/child_import.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"
#include "xfer/failure.h"
#include "xfer/folder_records.h"
#include "xfer/usage.h"
#include "xfer/write_session.h"

namespace xfer {

namespace {

// The table's text; a table that is not there is not found (error 2), and a FIFO or device
// named as the table is refused, never waited on.
std::string ReadTable(const std::filesystem::path& path) {
  const platform::OpenedFile file = platform::OpenPlainFile(path);
  if (file.state == platform::OpenedFile::CannotOpen && file.error == ENOENT)
    throw Failure::InDataFile(path.string(), platform::err::FileNotFound, "not found");
  if (file.state != platform::OpenedFile::Opened)
    throw Failure::Refused(path.string() + " " + file.problem() + ".");
  std::string text;
  text.reserve(file.size);
  if (const int e = platform::ReadToEnd(file.fd, text))
    throw Failure::Refused(path.string() + " could not be read (" + std::strerror(e) + ").");
  return text;
}

}  // namespace

int RunImport(const Invocation& run) {
  const auto& o = run.options;
  if (o.operands.size() != 2 || o.operands[0] != "children") {
    throw UsageFailure(run, "import needs the word children and the CSV file");
  }
  const std::filesystem::path file = run.console.workingDir / o.operands[1];
  return RunWritingCommand(run, "import", [&] {
    const ChildImport imported =
        ImportChildren(ReadTable(file), o.asTyped, run.console.clock.now());
    if (!imported.problems.empty()) {
      std::string list;
      for (const ImportProblem& p : imported.problems)
        list += "\n  " + file.string() + ": " + ProblemText(p);
      throw Failure::Refused(std::to_string(imported.problems.size()) +
                             " problems in the table:" + list + "\nNo child was added.");
    }
    FolderRecords folder = ReadFolderRecords(run);
    Plan plan;
    // A name the history holds is taken too: a new child of it would be given those payments.
    records::TakenNames taken;
    taken.add(folder.children, records::NameHolder::ChildFile);
    taken.add(folder.archived, records::NameHolder::Archive);
    taken.add(folder.history);
    // The new child file: the records there and the added ones, in brelo4's order.
    std::vector<const records::ChildRecord*> all;
    all.reserve(folder.children.size() + imported.children.size());
    for (const records::ChildRecord& child : folder.children) all.push_back(&child);
    std::size_t added = 0;
    for (const ImportedChild& child : imported.children) {
      const std::string name = ShownName(child.record);
      const std::string where = " (line " + std::to_string(child.line) + ")";
      const auto holder = taken.holderOf(child.record);
      if (holder && !o.allowSameName) {
        plan.lines.push_back("skipped " + name + where + ": a child of that name is in " +
                             std::string(records::HolderText(*holder)) +
                             " already (--allow-same-name adds it)");
        continue;
      }
      plan.lines.push_back("added " + name + where);
      all.push_back(&child.record);
      taken.add(child.record, records::NameHolder::ChildFile);
      ++added;
    }
    if (added > 0) plan.files.push_back(SortedChildFilePlan(std::move(all)));
    return plan;
  });
}

}  // namespace xfer
