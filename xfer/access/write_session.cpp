/*
 * Runs a writing command from lock to replaced files. RunWritingCommand hands a database over to
 * RunDatabaseChange; for a folder it takes the locks, finishes an interrupted change, and only
 * then calls makePlan, so the plan rests on files that are whole and held still. A plan with files
 * is checked against read-only files, shown and confirmed before CarryOut makes the backup and
 * replaces the files together. Failures leave as exceptions whose text says what became of the
 * files.
 */
#include "xfer/access/write_session.h"

#include "platform/door_lock.h"
#include "platform/dos_name.h"
#include "platform/folder_claim.h"
#include "platform/replace_together.h"
#include "records/data_files.h"
#include "records/visits_journal_step.h"
#include "xfer/access/backup.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/read_only_files.h"
#include "xfer/access/record_source.h"
#include "xfer/base/failure.h"

namespace xfer {

namespace {

constexpr const char* kDefaultBackupFolder = "BACKUPS";

// The plan is taken whole so that its files are handed on, not copied. `folder` is the
// data folder as read under the lock, which keeps it as it is until the change.
int CarryOut(const Invocation& run, std::string_view command, Plan plan,
             const platform::FolderSnapshot& folder) {
  std::ostream& out = run.console.out;
  if (!run.options.noBackup) {
    // The backup is written before the first file is replaced; if WriteBackup throws, the change
    // is not begun.
    const auto files = FilesToBackUp(folder);
    if (files.empty()) {
      out << "No data files yet, so no backup was needed.\n";
    } else {
      const auto folder = WriteBackup(files, BackupRoot(run), run.console.clock.now());
      out << "Backup of the data files before the change: " << folder.string() << "\n";
    }
  }
  std::vector<platform::FileChange> changes;
  std::string names;
  for (PlannedFile& file : plan.files) {
    // The target is the path the folder's listing gives for the DOS name, and the message below
    // names the files by that path's last part.
    changes.push_back(
        {folder.listing().path(file.dosName), std::move(file.contents), std::move(file.pieces)});
    names += (names.empty() ? "" : ", ") + changes.back().target.filename().string();
  }
  const platform::ChangeOutcome outcome =
      platform::ReplaceTogether(run.dataDir, changes, records::kFolderPrograms);
  switch (outcome.state) {
    case platform::ChangeOutcome::Done:
      // The change has taken place even though this throws: the message has to say so, or the user
      // might run the command a second time.
      if (!outcome.problem.empty()) {
        throw Failure::Told(std::string(command) + ": the files were changed, but " +
                            outcome.problem + ".");
      }
      out << "Changed " << names << ".\n";
      return kExitOk;
    case platform::ChangeOutcome::Unchanged:
      throw Failure::Told(std::string(command) + " failed: " + outcome.problem +
                          ". Every data file is as it was.");
    case platform::ChangeOutcome::Pending:
      break;
  }
  throw Failure::Told(std::string(command) + " is not finished: " + outcome.problem + ".");
}

}  // namespace

std::filesystem::path BackupRoot(const Invocation& run) {
  // Joining keeps an absolute --backup-dir as it is, and takes a relative one from the working
  // directory, not from the data folder.
  if (run.options.backupDir) return run.console.workingDir / *run.options.backupDir;
  return run.dataDir / kDefaultBackupFolder;
}

void ShowLines(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << "  " << line << "\n";
}

int RunWritingCommand(const Invocation& run, std::string_view command,
                      const std::function<Plan()>& makePlan, const std::function<bool()>& confirm) {
  // Tested before anything touches the folder, because a change on the database takes neither the
  // folder's claim nor the door lock below.
  if (run.source.database()) return RunDatabaseChange(run, command, makePlan, confirm);
  std::ostream& out = run.console.out;
  std::error_code error;
  if (!std::filesystem::is_directory(run.dataDir, error)) {
    // Only a folder that is not there is "no such folder": a look that failed says so.
    if (error) {
      throw Failure::Told(run.dataDir.string() + " cannot be looked at (" + error.message() +
                          "). Nothing was changed.");
    }
    throw Failure::Told(run.dataDir.string() +
                        ": no such folder; name the BRELO data folder with -C DIR");
  }
  // Claimed as brelo4 claims it: the folders the data files link into are locked too.
  const std::string holder = "xfer4 " + std::string(command);
  // `locks` and `doors` are locals held until this function returns, so they cover the plan, the
  // user's confirmation and the replacement. Releasing either earlier would let the files change
  // between the plan and the writing.
  const auto locks = platform::ClaimDataFolder(
      run.dataDir,
      {holder, "xfer4 cannot change this folder", records::kDataFolderFiles,
       records::kDataFolderFiles, records::kFolderPrograms},
      run.console.folderSteps.list);
  if (!locks) throw Failure::Told(locks.message() + " Nothing was changed.");
  // The door copies read the files this rewrites: none may be open meanwhile.
  const auto doors = platform::DoorLock::Exclude(run.dataDir, holder, records::kDoorPrograms);
  if (!doors) throw Failure::Told(doors.message() + " Nothing was changed.");
  // Has to come before makePlan, which would otherwise read files from the middle of a change. It
  // also comes before the test for --dry-run, so even a dry run finishes an interrupted change.
  const auto recovery = platform::FinishInterruptedChange(
      run.dataDir, records::kDataFolderFiles, records::kRemovableFiles,
      records::kFolderPrograms.staged, run.console.folderSteps.list,
      records::FolderVisitsSteps(run.dataDir));
  if (!recovery) throw Failure::Told(recovery.message());
  if (*recovery == platform::Recovery::Finished)
    run.console.err << "xfer4: finished a change that a crash had interrupted.\n";

  Plan plan = makePlan();
  // Returns before the read-only check, the confirmation and the backup, so a command with nothing
  // to do succeeds without them.
  if (plan.files.empty()) {
    ShowLines(out, plan.lines);
    out << "Nothing to change.\n";
    return kExitOk;
  }
  const platform::FolderSnapshot folder = ReadFolder(run.dataDir, run.console.folderSteps);
  // Refused ahead of the dry run too, so that a dry run does not promise a change the real run
  // would turn down.
  RefuseReadOnlyFiles(folder.listing(), plan.files);
  if (run.options.dryRun) {
    out << "Dry run, nothing was changed. xfer4 " << command << " would change:\n";
    ShowLines(out, plan.lines);
    return kExitOk;
  }
  ShowLines(out, plan.lines);
  // An empty `confirm` counts as consent. A refusal ends with the failure exit code, though
  // nothing went wrong, so a script can tell it from a finished change.
  if (confirm && !confirm()) {
    out << "Nothing was changed.\n";
    return kExitFailure;
  }
  return CarryOut(run, command, std::move(plan), folder);
}

}  // namespace xfer
