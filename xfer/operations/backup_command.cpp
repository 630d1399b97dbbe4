/*
 * Makes a backup in the folder given as the one operand and prints the path of the folder made.
 * RunBackup takes the content from the database when the run's source has one, and otherwise from
 * the data files found in a snapshot of the data folder. Both ways end in TellBackup, so the
 * command returns success only once the name is written and flushed.
 */
#include "xfer/access/backup.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_source.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"

namespace xfer {

namespace {

// A script takes the backup by the name printed: without it the backup is not done.
int TellBackup(const Invocation& run, const std::filesystem::path& folder) {
  if (!(run.console.out << folder.string() << "\n" << std::flush)) {
    throw Failure::Told("backup: the backup was made in " + folder.string() +
                        ", but its name could not be written to standard output");
  }
  return kExitOk;
}

}  // namespace

int RunBackup(const Invocation& run) {
  if (run.options.operands.size() != 1) {
    throw UsageFailure(run, "backup needs one folder to make the backup in");
  }
  std::error_code error;
  // With an error code passed in, is_directory throws nothing: a path that cannot be examined
  // gives false and gets the same message as a missing folder.
  if (!std::filesystem::is_directory(run.dataDir, error)) {
    throw Failure::OfBackup(run.dataDir.string() +
                            ": no such folder; name the BRELO data folder with -C DIR");
  }
  // An operand that is an absolute path replaces the working folder here; a relative one is taken
  // from it.
  const std::filesystem::path root = run.console.workingDir / run.options.operands[0];
  if (run.source.database()) {
    const std::filesystem::path folder =
        WriteBackup(run.source.read(run.console.folderSteps), root, run.console.clock.now());
    return TellBackup(run, folder);
  }
  const platform::FolderSnapshot snapshot = ReadFolder(run.dataDir, run.console.folderSteps);
  const auto files = FilesToBackUp(snapshot);
  if (files.empty()) {
    throw Failure::OfBackup(run.dataDir.string() +
                            " holds no data files (*.400); name the BRELO data folder with -C DIR");
  }
  return TellBackup(run, WriteBackup(files, root, run.console.clock.now()));
}

}  // namespace xfer
