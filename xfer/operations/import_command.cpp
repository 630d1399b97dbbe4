#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "platform/run_error.h"
#include "records/child_names.h"
#include "records/roster.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/folder_records.h"
#include "xfer/access/write_session.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/operations/child_import.h"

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

// The new child file: the records there and the added children, each a new child's record
// under its head, in brelo4's order. It is written a mebibyte at a time from the records and
// heads it keeps, so that the whole file is never held.
struct NewChildFile {
  std::vector<records::ChildRecord> there;
  std::vector<std::uint8_t> addedHeads;  // ChildImport::kHeadSize bytes a child
  std::vector<const std::uint8_t*> order;

  int write(const platform::PieceSink& put) const {
    constexpr std::size_t kSize = records::kChildRecordSize;
    constexpr std::size_t kHead = ChildImport::kHeadSize;
    constexpr std::size_t kPerPiece = (std::size_t{1} << 20) / kSize;
    const records::ChildRecord blank = records::ChildRecord::NewChild();
    const std::span<const std::uint8_t> freeSlots = std::span(blank.bytes()).subspan(kHead);
    const std::less<const std::uint8_t*> before;
    const std::uint8_t* headsEnd = addedHeads.data() + addedHeads.size();
    std::vector<std::uint8_t> piece;
    piece.reserve(kPerPiece * kSize);
    for (const std::uint8_t* record : order) {
      if (!before(record, addedHeads.data()) && before(record, headsEnd)) {
        piece.insert(piece.end(), record, record + kHead);
        piece.insert(piece.end(), freeSlots.begin(), freeSlots.end());
      } else {
        piece.insert(piece.end(), record, record + kSize);
      }
      if (piece.size() < kPerPiece * kSize) continue;
      if (const int e = put(piece)) return e;
      piece.clear();
    }
    return piece.empty() ? 0 : put(piece);
  }
};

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
    // The heads of the added children are moved together where the table's heads stand.
    constexpr std::size_t kHead = ChildImport::kHeadSize;
    std::vector<std::uint8_t>& heads = imported.heads;
    records::ChildRecord child = records::ChildRecord::NewChild();
    std::size_t added = 0;
    for (std::size_t i = 0; i < imported.count(); ++i) {
      imported.fill(i, child);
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
      if (added != i) std::memmove(heads.data() + added * kHead, heads.data() + i * kHead, kHead);
      ++added;
    }
    if (added == 0) return plan;
    heads.resize(added * kHead);
    auto newFile = std::make_shared<NewChildFile>();
    newFile->there = std::move(folder.children);
    newFile->addedHeads = std::move(heads);
    // Sorted as the records there followed by the added ones in the table's order.
    std::vector<const std::uint8_t*>& order = newFile->order;
    order.reserve(newFile->there.size() + added);
    for (const records::ChildRecord& there : newFile->there) order.push_back(there.bytes().data());
    for (std::size_t i = 0; i < added; ++i) order.push_back(&newFile->addedHeads[i * kHead]);
    records::SortNodesByName(order, true);
    PlannedFile childFile{records::kChildFileName, std::vector<std::uint8_t>{}};
    childFile.pieces = [newFile](const platform::PieceSink& put) { return newFile->write(put); };
    plan.files.push_back(std::move(childFile));
    return plan;
  });
}

}  // namespace xfer
