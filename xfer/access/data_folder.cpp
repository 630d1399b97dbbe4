/*
 * Turns stored data files into the records that commands work on. ReadFolder takes a snapshot of a
 * folder and by default refuses one whose files are being changed; ReadDataSet builds from a
 * Reading the sorted children, the history with its runs, and the provider. The runs are positions
 * in data.history, so IndexHistory has to be called again once the history changes. NamedAs
 * decides whether a name matches, and ChildrenNamed applies it to a whole set.
 */
#include "xfer/access/data_folder.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_name.h"
#include "platform/run_error.h"
#include "records/child_file.h"
#include "records/child_names.h"
#include "records/data_files.h"
#include "records/roster.h"
#include "xfer/access/found_data_file.h"
#include "xfer/access/record_files.h"
#include "xfer/base/failure.h"
#include "xfer/formats/field_text.h"

namespace xfer {

platform::FolderSnapshot ReadFolder(const std::filesystem::path& dir,
                                    const platform::SnapshotSteps& steps, bool underWayAllowed) {
  std::error_code error;
  // With the error code this does not throw: a path that cannot be examined counts as no folder.
  if (!std::filesystem::is_directory(dir, error)) {
    throw Failure::InDataFile(dir.string(), platform::err::PathNotFound,
                              "no such folder; name the BRELO data folder with -C DIR");
  }
  platform::Outcome<platform::FolderSnapshot> folder = platform::FolderSnapshot::Take(dir, steps);
  if (!folder)
    throw Failure::InDataFile(dir.string(), platform::err::AccessDenied, folder.message());
  if (folder->changeUnderWay() && !underWayAllowed) {
    throw Failure::InDataFile(
        dir.string(), platform::err::AccessDenied,
        *folder->changeUnderWay() +
            ", so its files may be half changed; try again in a moment, or "
            "start brelo4 or any writing command of xfer4 there to finish it");
  }
  // The snapshot is inside the Outcome, so a plain return would ask for a copy; the move hands it
  // over.
  return std::move(*folder);
}

std::optional<std::vector<std::uint8_t>> ReadDataFile(const platform::FolderSnapshot& folder,
                                                      std::string_view dosName) {
  return ReadFoundDataFile(folder.filesNamed(dosName));
}

std::size_t ChildFiles::records() const {
  // One division serves for both files because each is a whole number of records: 3 and 2 make 5.
  return (childFile->size() + (archive ? archive->size() : 0)) / records::kChildRecordSize;
}

ChildFiles ChildFilesOf(const Reading& reading, bool withArchive) {
  const auto* childFile = RecordFile(reading, store::RecordKind::Children);
  // The path is known even without the file, which lets the message name the folder looked in.
  if (!childFile) {
    const std::filesystem::path dir = reading.path(store::RecordKind::Children).parent_path();
    throw Failure::InDataFile((dir / platform::DosShortName(records::kChildFileName)).string(),
                              platform::err::FileNotFound,
                              "no child file here; run xfer4 in the folder BRELO works in, or name "
                              "that folder with -C DIR");
  }
  return {childFile, withArchive ? RecordFile(reading, store::RecordKind::Archived) : nullptr};
}

records::ProviderRecord ReadProvider(const Reading& reading) {
  records::ProviderRecord record;
  if (const StoredFile* provider = reading.file(store::RecordKind::Provider)) {
    const std::size_t size = records::ProviderRecord::kSize;
    // An empty file passes this test and leaves the record blank; the size check before the read
    // keeps the unsigned subtraction from wrapping. With three records the read starts at twice
    // the record size.
    if (provider->size() % size != 0) {
      throw Failure::InDataFile(reading.path(store::RecordKind::Provider).string(),
                                platform::err::ShortRead,
                                "the file ends in a partial " + std::to_string(size) +
                                    "-byte record; run \"xfer4 check\" and restore a backup");
    }
    // Only the last record, the one brelo4 keeps.
    if (provider->size() >= size) provider->read(record.bytes(), provider->size() - size);
  }
  return record;
}

DataSet ReadDataSet(const Reading& reading, bool withArchive) {
  const ChildFiles files = ChildFilesOf(reading, withArchive);
  // Read straight into their place, then sorted exactly as brelo4 sorts them, equal names
  // included.
  DataSet data;
  data.children.reserve(files.records());
  AppendRecords(*files.childFile, data.children);
  if (files.archive) AppendRecords(*files.archive, data.children);
  // Sorted only after both files are in, so that archived children take their place among the
  // others by name.
  SortAsBrelo(data.children);

  data.history = ReadHistory(reading);
  IndexHistory(data);
  data.provider = ReadProvider(reading);
  return data;
}

// The view points into data.history and is good only while that vector is left alone.
std::string_view RunName(const DataSet& data, const DataSet::HistoryRun& run) {
  return StoredView(data.history[run.first].bytes(), records::history::childName);
}

void IndexHistory(DataSet& data) {
  auto& runs = data.historyRuns;
  runs.clear();
  for (std::size_t i = 0; i < data.history.size(); ++i) {
    const auto at = static_cast<std::uint32_t>(i);
    // Only neighbours are joined. Names A, A, B, A give runs of 2, 1 and 1 starting at 0, 2 and 3.
    // A run opens with count 0 because the line after counts its first entry too.
    if (runs.empty() || RunName(data, runs.back()) != RunName(data, {at, 1}))
      runs.push_back({at, 0});
    ++runs.back().count;
  }
  const auto name = [&](const DataSet::HistoryRun& run) { return RunName(data, run); };
  // A stable sort keeps runs of one name in file order: above, the A run at 0 stays before the one
  // at 3, and B comes last.
  std::ranges::stable_sort(runs, std::ranges::less{}, name);
}

bool NamedAs(const records::ChildRecord& child, std::string_view name) {
  // The name typed on the command line is UTF-8, the record's CP437: compared in CP437 by
  // the one case rule of names, so "José" finds "JOSÉ". A name CP437 cannot hold is none.
  const platform::Outcome<std::string> typed = Cp437Text(TrimRight(name));
  // A name that could not be converted ends the test here, before *typed is read.
  return typed && records::SameNameKey(records::NameKey(child)) == records::SameNameKey(*typed);
}

std::vector<const records::ChildRecord*> ChildrenNamed(const DataSet& data, std::string_view name) {
  // Children can share a name, so all that match are returned, or none. The pointers lead into
  // data.children and do not survive its sorting or growth.
  std::vector<const records::ChildRecord*> found;
  for (const records::ChildRecord& child : data.children) {
    if (NamedAs(child, name)) {
      found.push_back(&child);
    }
  }
  return found;
}

}  // namespace xfer
