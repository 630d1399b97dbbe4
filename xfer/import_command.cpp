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
#include "xfer/record_files.h"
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
    ChildImport imported = ImportChildren(ReadTable(file), o.asTyped, run.console.clock.now());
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
    // The new child file is made where the table's records stand: the added ones moved
    // together, the records there after them, then all sorted in brelo4's order in place.
    constexpr std::size_t kSize = records::kChildRecordSize;
    std::vector<std::uint8_t>& image = imported.records;
    std::size_t added = 0;
    for (std::size_t i = 0; i < imported.count(); ++i) {
      const records::ChildRecord& child = imported.record(i);
      const std::string name = ShownName(child);
      const std::string where = " (line " + std::to_string(imported.lines[i]) + ")";
      const auto holder = taken.holderOf(child);
      if (holder && !o.allowSameName) {
        plan.lines.push_back("skipped " + name + where + ": a child of that name is in " +
                             std::string(records::HolderText(*holder)) +
                             " already (--allow-same-name adds it)");
        continue;
      }
      plan.lines.push_back("added " + name + where);
      taken.add(child, records::NameHolder::ChildFile);
      if (added != i) std::memmove(image.data() + added * kSize, image.data() + i * kSize, kSize);
      ++added;
    }
    if (added == 0) return plan;
    image.resize(added * kSize);
    const std::span<const std::uint8_t> there = RecordBytes(folder.children);
    image.insert(image.end(), there.begin(), there.end());
    // Sorted as the records there followed by the added ones in the table's order.
    std::vector<const std::uint8_t*> order;
    order.reserve(image.size() / kSize);
    for (std::size_t i = added; i < image.size() / kSize; ++i) order.push_back(&image[i * kSize]);
    for (std::size_t i = 0; i < added; ++i) order.push_back(&image[i * kSize]);
    SortInPlaceAsBrelo(image, std::move(order));
    plan.files.push_back({records::kChildFileName, std::move(image)});
    return plan;
  });
}

}  // namespace xfer
