// Where a command of xfer4 finds the records: the data files of the data folder, or, when
// the folder's Database.400 (or --database) names a database, that database. Every command
// reads them through a Reading of one moment (xfer/access/reading.h), laid out as the data
// files hold them whichever store holds them, so that everything it shows is what it shows
// for a folder of the same records: the database's rows where they are, or, for a writing
// command, the records it read inside its transaction.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_snapshot.h"
#include "platform/outcome.h"
#include "store/data_store.h"
#include "xfer/access/reading.h"
#include "xfer/base/options.h"

namespace xfer {

// How xfer4 names its connections to a database (beside the workstation's name).
inline constexpr std::string_view kProgramName = "xfer4";

// A folder made for one command in the system's temporary folder, readable by its owner
// only, and removed with everything in it when it goes out of scope.
class ScratchFolder {
 public:
  // Makes it in `in` (made when missing); a refusing Failure when it cannot be made.
  explicit ScratchFolder(const std::filesystem::path& in);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The connection string of --database, or else of the folder's Database.400; nothing when
// neither names a database (or the folder cannot be listed: the command tells that itself).
platform::Outcome<std::optional<std::string>> NamedDatabase(const Options& options,
                                                            const std::filesystem::path& dataDir);

class RecordSource {
 public:
  // A database that cannot be reached or read ends xfer4 with `unreadableExitCode`.
  RecordSource(std::filesystem::path dataDir, std::optional<std::string> database,
               int unreadableExitCode);

  // The database's connection string; nothing for the folder's own files.
  const std::optional<std::string>& database() const { return database_; }
  // The records at one moment: the data folder's files, refused as ReadFolder refuses them
  // (a change under way only unless `underWayAllowed`), or the database's reading. Throws a
  // Failure when the database cannot be reached or read.
  Reading read(const platform::SnapshotSteps& steps, bool underWayAllowed = false) const;
  // Holds the database's records a writing command read inside its transaction: read()
  // gives them from then on, with the workstation's own files of the data folder.
  void hold(store::StoreContents contents) const;

 private:
  std::filesystem::path dataDir_;
  std::optional<std::string> database_;
  int unreadableExitCode_;
  mutable std::shared_ptr<const store::StoreContents> held_;
};

}  // namespace xfer
