/*
 * Loads the records a writing command works on, finds a child among them by name, and turns
 * changed records back into planned files. A command takes one FolderRecords, changes its vectors
 * in memory and passes them to the plan functions. Those only pair a file name with the file's new
 * bytes; nothing is written here.
 */
#include "xfer/access/folder_records.h"

#include "records/attendance_file.h"
#include "records/child_file.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_files.h"
#include "xfer/access/record_source.h"
#include "xfer/base/failure.h"
#include "xfer/formats/field_text.h"

namespace xfer {

FolderRecords ReadFolderRecords(const Invocation& run) {
  // One Reading serves all the kinds below, so they are taken from the same source rather than
  // from separate reads.
  const Reading files = run.source.read(run.console.folderSteps);
  FolderRecords folder;
  // A missing child file or archive leaves its vector empty; callers cannot tell that from a file
  // without records.
  if (auto children = ReadChildRecords(files, store::RecordKind::Children))
    folder.children = std::move(*children);
  if (auto archived = ReadChildRecords(files, store::RecordKind::Archived))
    folder.archived = std::move(*archived);
  folder.history = ReadHistory(files);
  folder.visits = ReadVisits(files).visits;
  return folder;
}

std::vector<records::ChildRecord> SortedAsBrelo(std::vector<records::ChildRecord> children) {
  // Sorts the by-value copy, so the caller's own vector keeps its file order unless it was moved
  // in.
  SortAsBrelo(children);
  return children;
}

std::string ShownName(const records::ChildRecord& child) {
  return Utf8(StoredText(child.bytes(), records::child::childName));
}

NamedChild OneChildNamed(const FolderRecords& folder, std::string_view name, bool withArchive) {
  // The matches are kept as positions, which hold only until the vector they point into is sorted,
  // added to or erased from.
  std::vector<NamedChild> found;
  for (std::size_t i = 0; i < folder.children.size(); ++i)
    if (NamedAs(folder.children[i], name)) found.push_back({false, i});
  for (std::size_t i = 0; withArchive && i < folder.archived.size(); ++i)
    if (NamedAs(folder.archived[i], name)) found.push_back({true, i});
  if (found.size() == 1) return found.front();
  if (found.empty()) {
    throw Failure::Refused(
        "no child is named \"" + std::string(name) + "\"" +
        (withArchive ? " in the child file or the archive." : " in the child file."));
  }
  // Reached with two or more matches. Records are shown counted from 1, so index 0 is listed as
  // "record 1", with the file it is in, to tell children of equal names apart.
  std::string list;
  for (const NamedChild& n : found) {
    const auto& child = n.archived ? folder.archived[n.index] : folder.children[n.index];
    list += "\n  \"" + ShownName(child) + "\" (" + (n.archived ? "archive" : "child file") +
            ", record " + std::to_string(n.index + 1) + ")";
  }
  throw Failure::Refused("the name \"" + std::string(name) + "\" matches " +
                         std::to_string(found.size()) + " children:" + list +
                         "\nRename one of them in BRELO first.");
}

PlannedFile ChildFilePlan(const std::vector<records::ChildRecord>& children) {
  return {records::kChildFileName, FileBytes(children)};
}

PlannedFile ArchivePlan(const std::vector<records::ChildRecord>& archived) {
  return {records::kArchiveFileName, FileBytes(archived)};
}

PlannedFile HistoryPlan(const std::vector<records::HistoryRecord>& history) {
  return {records::kHistoryFileName, FileBytes(history)};
}

PlannedFile AttendancePlan(const std::vector<records::Visit>& visits) {
  // The attendance bytes come as a string; each char converts to the uint8_t with the same bits,
  // so bytes above 127 survive.
  const std::string bytes = records::AttendanceFileBytes(visits);
  return {records::kAttendanceFileName, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

}  // namespace xfer
