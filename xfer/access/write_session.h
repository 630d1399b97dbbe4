// The frame every command that changes the data files runs in: the folder's lock (the
// same as brelo4's), an interrupted change finished first, then the command's plan shown
// (--dry-run stops there), a backup of the data files unless --no-backup, and the files
// replaced together so that a failure or a crash never leaves them half changed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/replace_together.h"
#include "xfer/base/commands.h"

namespace xfer {

struct PlannedFile {
  std::string dosName;                                // e.g. records::kArchiveFileName
  std::optional<std::vector<std::uint8_t>> contents;  // none: the file is removed
  platform::PieceWriter pieces = {};  // when given, writes the new file in place of contents
};

// What a command means to change: one line per change for the user, and the new files.
struct Plan {
  std::vector<std::string> lines;
  std::vector<PlannedFile> files;  // empty: there is nothing to change
};

// Runs `makePlan` under the lock (it reads the files and may throw a Failure), then
// carries the plan out. `confirm`, when given, is asked after the plan is shown and before
// anything is written; false ends the command with nothing changed. Returns the exit code
// of a command that ran; one that could not throws a Failure (xfer/base/failure.h).
//
// On a database (run.source names one) the folder's lock is not taken: the command is one
// transaction of the database that takes its tables first and reads the records after that
// (see store/pg_whole_change.h), the backup is the database's records as a folder of data
// files, and nothing is stored unless the whole change is.
int RunWritingCommand(const Invocation& run, std::string_view command,
                      const std::function<Plan()>& makePlan,
                      const std::function<bool()>& confirm = {});

// Where a writing command makes its backup: --backup-dir, or BACKUPS in the data folder.
std::filesystem::path BackupRoot(const Invocation& run);
// The plan's lines as the user sees them.
void ShowLines(std::ostream& out, const std::vector<std::string>& lines);

// RunWritingCommand on the database (database_change.cpp).
int RunDatabaseChange(const Invocation& run, std::string_view command,
                      const std::function<Plan()>& makePlan, const std::function<bool()>& confirm);

}  // namespace xfer
