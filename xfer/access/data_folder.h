// Reading the data files of a folder for xfer4: opened read-only, never created, written
// or locked, so that it can run while brelo4 has the folder open. A file error gives
// brelo4's error number, the file and what to do (a data file Failure).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_snapshot.h"
#include "records/child_record.h"
#include "records/payment_history.h"
#include "records/small_records.h"
#include "xfer/access/reading.h"

namespace xfer {

// The data files of `dir` at one moment (see platform/folder_snapshot.h). Throws a
// data file Failure when the folder is missing or cannot be read, and, unless
// `underWayAllowed`, when a change of its files is under way or was interrupted: what is
// read then could be half old and half new.
platform::FolderSnapshot ReadFolder(const std::filesystem::path& dir,
                                    const platform::SnapshotSteps& steps,
                                    bool underWayAllowed = false);

// The bytes of a file of the folder, found by its DOS name; nullopt when there is none.
// Throws a data file Failure when it is there but cannot be read.
std::optional<std::vector<std::uint8_t>> ReadDataFile(const platform::FolderSnapshot& folder,
                                                      std::string_view dosName);

// What the commands that read children work on.
struct DataSet {
  std::vector<records::ChildRecord> children;   // in name order, as brelo4 sorts them
  records::ProviderRecord provider;             // the provider file's last record, or blank
  std::vector<records::HistoryRecord> history;  // payment entries closed by close-year
  // The runs of `history` under one name, by the name and then in file order: close-year
  // closes each child's entries together, so a run holds a child's entries of a year.
  struct HistoryRun {
    std::uint32_t first = 0, count = 0;  // positions in `history`
  };
  std::vector<HistoryRun> historyRuns;
};

// Fills in data.historyRuns from data.history.
void IndexHistory(DataSet& data);
// The name a run of the history is under: CP437 as stored, without trailing spaces.
std::string_view RunName(const DataSet& data, const DataSet::HistoryRun& run);

// The files of child records a reading command reads, checked as RecordFile checks them.
struct ChildFiles {
  const StoredFile* childFile = nullptr;  // never null
  const StoredFile* archive = nullptr;    // null unless asked for and there
  std::size_t records() const;            // in both
};
// The child file, and with `withArchive` the archive; a data file Failure when there is no
// child file (a folder without one is not a BRELO folder).
ChildFiles ChildFilesOf(const Reading& reading, bool withArchive);
// The provider file's last record, or a blank one when there is no provider file. A file
// that ends in a partial record is refused.
records::ProviderRecord ReadProvider(const Reading& reading);

// Reads the child file (required: a folder without one is not a BRELO folder), the
// payment history and the provider file. A child file that is not a whole number of
// records is refused with error 100, as brelo4 refuses it.
// With `withArchive`, the archived children are among the children too.
DataSet ReadDataSet(const Reading& reading, bool withArchive = false);

// Whether the child's name is `name` (UTF-8) as the picker shows it: without regard to
// case and trailing spaces.
bool NamedAs(const records::ChildRecord& child, std::string_view name);

// The children of `data` whose name matches `name` as the picker shows it: without
// regard to case and trailing spaces.
std::vector<const records::ChildRecord*> ChildrenNamed(const DataSet& data, std::string_view name);

}  // namespace xfer
