// Backups of the data folder: a new folder inside a backup root, named by date and time,
// holding a verified copy of each data file (mode 0600). An earlier backup is never
// overwritten. Writing commands call WriteBackup before they change anything.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/folder_snapshot.h"
#include "xfer/access/reading.h"

namespace xfer {

// The data files of the folder as read at one moment, sorted by name: every plain file
// (or link to one) whose name ends in ".400".
std::vector<const platform::SnapshotFile*> DataFilesOf(const platform::FolderSnapshot& folder);

// What a backup of the folder copies, sorted by name: every entry whose name ends in ".400".
// Throws a backup Failure, naming them, when one is not a plain file (a FIFO, a folder) or two
// entries spell one data file's name; one that cannot be read fails its copy.
std::vector<const platform::SnapshotFile*> FilesToBackUp(const platform::FolderSnapshot& folder);

// The folder name of a backup made at `when`: "BRELO-YYYYMMDD-HHMMSS".
std::string BackupFolderName(const platform::DateTime& when);

// Makes `root` when missing and a new folder in it named by `when` ("-2", "-3" ... added
// when taken), copies each of `files` from its open file into it under its own name, each copy
// flushed to disk and compared with its source, and returns the folder. On failure nothing of the
// new folder is left and a backup Failure says what went wrong.
std::filesystem::path WriteBackup(std::span<const platform::SnapshotFile* const> files,
                                  const std::filesystem::path& root,
                                  const platform::DateTime& when);
// The same for a database's reading: a data file of each kind of record its copied-out
// folder has, written from the rows a piece at a time and read back against what was
// written, and the workstation's own files of the data folder, plain files only.
std::filesystem::path WriteBackup(const Reading& database, const std::filesystem::path& root,
                                  const platform::DateTime& when);

}  // namespace xfer
