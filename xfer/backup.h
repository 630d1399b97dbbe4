// Backups of the data folder: a new folder inside a backup root, named by date and time,
// holding a verified copy of each data file (mode 0600). An earlier backup is never
// overwritten. Writing commands call WriteBackup before they change anything.
#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace xfer {

struct BackupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The data files of the folder, sorted by name: every plain file whose name ends in ".400".
std::vector<std::filesystem::path> DataFilesOf(const std::filesystem::path& dataDir);

// What a backup of the folder copies, sorted by name: every entry whose name ends in ".400".
// Throws BackupError, naming them, when one is not a plain file (a FIFO, a folder) or two
// entries spell one data file's name.
std::vector<std::filesystem::path> FilesToBackUp(const std::filesystem::path& dataDir);

// The folder name of a backup made at `when`: "BRELO-YYYYMMDD-HHMMSS".
std::string BackupFolderName(const platform::DateTime& when);

// Makes `root` when missing and a new folder in it named by `when` ("-2", "-3" ... added
// when taken), copies each of `files` into it under its own name, each copy flushed to
// disk and compared with its source, and returns the folder. On failure nothing of the new
// folder is left and BackupError says what went wrong.
std::filesystem::path WriteBackup(std::span<const std::filesystem::path> files,
                                  const std::filesystem::path& root,
                                  const platform::DateTime& when);

}  // namespace xfer
