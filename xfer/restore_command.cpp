/*
 * Puts a backup folder's data files back by building a Plan inside the callback given to
 * RunWritingCommand. The backup is read and checked first, then each of its data files is entered
 * in the plan with its bytes. Last, the current folder is looked at for files of kMadeByXfer that
 * the backup lacks, and these are planned for removal.
 */
#include <set>

#include "platform/dos_name.h"
#include "records/child_file.h"
#include "records/payment_history.h"
#include "xfer/backup.h"
#include "xfer/check.h"
#include "xfer/commands.h"
#include "xfer/data_folder.h"
#include "xfer/write_session.h"

namespace xfer {

namespace {

// Files that only xfer4 makes: a folder restored from a backup without them must not keep
// the current ones, or their children and payments would be there twice.
constexpr const char* kMadeByXfer[] = {records::kArchiveFileName, records::kHistoryFileName};

// Force overrides the problems found by the check, but not a missing child file, which is refused
// before force is looked at.
void RefuseDamaged(const platform::FolderSnapshot& files, bool force) {
  const std::filesystem::path& backup = files.listing().dir();
  if (!files.file(records::kChildFileProbe)) {
    throw Refusal(backup.string() + " holds no child file, so it is no backup of a BRELO folder.");
  }
  const CheckReport report = CheckDataFolder(files);
  if (report.clean() || force) return;
  std::string list;
  for (const std::string& problem : report.problems) list += "\n  " + problem;
  throw Refusal("xfer4 check finds the backup " + backup.string() + " damaged:" + list +
                "\nGive --force to put it back all the same.");
}

}  // namespace

int RunRestore(const Invocation& run) {
  if (run.options.operands.size() != 1) {
    run.console.err << "xfer4: restore needs the backup folder to put back\n"
                    << "Usage: xfer4 restore BACKUP_DIR [--force] [--dry-run] [--no-backup]\n";
    return kExitUsage;
  }
  const std::filesystem::path backup = run.console.workingDir / run.options.operands[0];
  return RunWritingCommand(run, "restore", [&] {
    std::error_code error;
    // With the error_code form, a path that cannot be examined gives false and ends in this
    // refusal instead of a filesystem exception.
    if (!std::filesystem::is_directory(backup, error))
      throw Refusal(backup.string() + ": no such folder.");
    const platform::FolderSnapshot files = ReadFolder(backup, run.console.folderSteps);
    RefuseDamaged(files, run.options.force);
    Plan plan;
    std::set<std::string> restored;
    for (const platform::SnapshotFile* file : DataFilesOf(files)) {
      const std::string name = file->path.filename().string();
      // Two files with one short name would both claim the same place in the data folder, so the
      // restore stops instead of letting their order decide.
      if (restored.count(platform::DosShortName(name)) != 0) {
        throw Refusal("the backup holds two spellings of " + platform::DosShortName(name) +
                      "; keep one of them.");
      }
      const auto bytes = ReadDataFile(files, name);
      // The bytes must be there: a planned file without bytes stands for a removal, as in the loop
      // below.
      if (!bytes) throw Refusal(file->path.string() + " went away while it was read.");
      restored.insert(platform::DosShortName(name));
      plan.lines.push_back(name + " from the backup (" + std::to_string(bytes->size()) + " bytes)");
      plan.files.push_back({name, *bytes});
    }
    const platform::FolderSnapshot current = ReadFolder(run.dataDir, run.console.folderSteps);
    for (const char* name : kMadeByXfer) {
      // The set holds short names, so the names in kMadeByXfer must be spelled in that form to
      // match.
      if (restored.count(name) == 0 && current.file(name)) {
        plan.lines.push_back(std::string(name) + " is removed: the backup has none");
        plan.files.push_back({name, std::nullopt});
      }
    }
    return plan;
  });
}

}  // namespace xfer
