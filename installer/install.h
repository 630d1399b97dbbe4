// The installation itself: the destination directory is made, then every pair of the copy
// list is copied, except data files that already exist there, which are the user's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "installer/copy_file.h"
#include "installer/copy_list.h"
#include "installer/dos_path.h"
#include "platform/outcome.h"

namespace installer {

enum class FileOutcome {
  Copied,
  Kept,
  SameFile,
  SourceMissing,
  CannotCreate,
  LinkInTheWay,
  ProgramRunning,
  DiskFull
};

struct FileReport {
  std::string_view name;  // the destination name, without its leading backslash
  FileOutcome outcome;
};

// How an installation ended, as the closing line says it.
enum class InstallEnd { Complete, Incomplete, NothingInstalled };

struct InstallReport {
  std::string destination;
  std::optional<platform::Failure> directoryProblem;  // none when the destination exists
  bool programRunning = false;    // a copy of the program runs there: nothing was copied
  std::vector<FileReport> files;  // in the order of the copy list
  int count(FileOutcome outcome) const;
  InstallEnd end() const;
};

// The installer's own folder is an installation medium when it holds any file of the copy
// list; run from anywhere else (the build folder, say) it has nothing to install.
bool IsInstallationMedium(const Drives& drives);

InstallReport Install(std::string_view destination, const Drives& drives);

}  // namespace installer
