/*
 * Puts the data files of a backup folder back by building a Plan for RunWritingCommand; the code
 * here reads and decides but writes nothing itself. BackedUpFiles picks the backup's entries and
 * RefuseDamaged stops a bad backup before the plan is begun. The plan then gets the files to
 * write, lines about what stays as it is, and the removal of xfer4's own files that the backup
 * lacks. A refusal is thrown as a Failure, so no partial plan is returned.
 */
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "platform/dos_name.h"
#include "platform/plain_file.h"
#include "records/child_file.h"
#include "records/data_files.h"
#include "records/payment_history.h"
#include "xfer/access/backup.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_source.h"
#include "xfer/access/write_session.h"
#include "xfer/base/commands.h"
#include "xfer/base/failure.h"
#include "xfer/base/usage.h"
#include "xfer/formats/field_text.h"
#include "xfer/operations/check.h"

namespace xfer {

namespace {

// Files that only xfer4 makes: a folder restored from a backup without them must not keep
// the current ones, or their children and payments would be there twice.
constexpr const auto& kMadeByXfer = records::kRemovableFiles;

// The two refusals differ in weight: a backup without a child file is refused even with force,
// while the problems CheckDataFolder reports are listed and refused unless force is given.
void RefuseDamaged(const Reading& backupRead, bool force) {
  const platform::FolderSnapshot& files = *backupRead.folder();
  const std::filesystem::path& backup = files.listing().dir();
  if (!files.file(records::kChildFileProbe)) {
    throw Failure::Refused(backup.string() +
                           " holds no child file, so it is no backup of a BRELO folder.");
  }
  const CheckReport report = CheckDataFolder(backupRead);
  if (report.clean() || force) return;
  std::string list;
  for (const std::string& problem : report.problems) list += "\n  " + problem;
  throw Failure::Refused("xfer4 check finds the backup " + backup.string() + " damaged:" + list +
                         "\nGive --force to put it back all the same.");
}

// The backup's entry of each data file it holds. Only plain files are taken: a symbolic
// link would put back whatever it points to, a FIFO would never end.
std::vector<std::filesystem::path> BackedUpFiles(const platform::FolderSnapshot& backup) {
  // A data file the backup lacks is passed over, so a partial backup can be restored. Two
  // spellings of one name are refused because nothing tells which of them to put back.
  std::vector<std::filesystem::path> files;
  for (const char* name : records::kDataFolderFiles) {
    const std::vector<std::filesystem::path> found = backup.listing().findAll(name);
    if (found.empty()) continue;
    if (found.size() > 1) {
      throw Failure::Refused("the backup holds two spellings of " + platform::DosShortName(name) +
                             "; keep one of them.");
    }
    // lstat looks at the entry itself and not at a link's target, so a link fails the S_ISREG
    // test. st starts zeroed because the message below reads st_mode even when lstat failed.
    struct stat st {};
    if (::lstat(found.front().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      throw Failure::Refused(
          found.front().string() + " is " + platform::FileKindText(st.st_mode) +
          ", not a plain file; a backup holds plain copies of the data files only.");
    }
    files.push_back(found.front());
  }
  return files;
}

// Both names go through DosShortName, so the comparison does not depend on how the backup spells
// the file.
bool IsWorkstationFile(const std::string& name) {
  const std::string dosName = platform::DosShortName(name);
  return std::any_of(records::kWorkstationFiles.begin(), records::kWorkstationFiles.end(),
                     [&](const char* file) { return platform::DosShortName(file) == dosName; });
}

// Lines for the backup's ".400" files that are none of BRELO's: they are not put back.
void ShowLeftOut(const platform::FolderSnapshot& backup, Plan& plan) {
  // A file whose short name is in kDataFolderFiles gets no line here, as RunRestore has already
  // put one in the plan for it.
  for (const platform::SnapshotFile* entry : DataFilesOf(backup)) {
    const std::filesystem::path& file = entry->path;
    const std::string name = platform::DosShortName(file.filename().string());
    if (name == platform::DosShortName(records::kDatabaseSettingName)) {
      plan.lines.push_back(MessageText(file.filename().string()) +
                           " stays in the backup: it says which database a folder uses, and "
                           "a restore never changes that");
    } else if (std::none_of(
                   std::begin(records::kDataFolderFiles), std::end(records::kDataFolderFiles),
                   [&](const char* known) { return platform::DosShortName(known) == name; })) {
      plan.lines.push_back(MessageText(file.filename().string()) +
                           " stays in the backup: it is none of BRELO's files");
    }
  }
}

}  // namespace

int RunRestore(const Invocation& run) {
  if (run.options.operands.size() != 1) {
    throw UsageFailure(run, "restore needs the backup folder to put back");
  }
  // An absolute operand replaces workingDir in this join; a relative one is taken under it.
  const std::filesystem::path backup = run.console.workingDir / run.options.operands[0];
  return RunWritingCommand(run, "restore", [&] {
    // With an error_code a path that cannot be examined gives false instead of an exception, and
    // so ends in the same refusal.
    std::error_code error;
    if (!std::filesystem::is_directory(backup, error))
      throw Failure::Refused(backup.string() + ": no such folder.");
    const Reading backupRead(ReadFolder(backup, run.console.folderSteps));
    const platform::FolderSnapshot& files = *backupRead.folder();
    // Double spellings and entries that are not plain files are refused here without looking at
    // force, so --force cannot let them through.
    const std::vector<std::filesystem::path> entries = BackedUpFiles(files);
    RefuseDamaged(backupRead, run.options.force);
    Plan plan;
    std::set<std::string> restored;
    for (const std::filesystem::path& file : entries) {
      const std::string name = file.filename().string();
      const auto bytes = ReadDataFile(files, name);
      if (!bytes) throw Failure::Refused(file.string() + " went away while it was read.");
      // Noted before the workstation files are skipped: a file the backup holds but that is left
      // alone must not look missing to the removal loop below.
      restored.insert(platform::DosShortName(name));
      if (run.source.database() && IsWorkstationFile(name)) {
        plan.lines.push_back(MessageText(name) +
                             " stays as it is: with the records in a database it is each "
                             "workstation's own file");
        continue;
      }
      plan.lines.push_back(MessageText(name) + " from the backup (" +
                           std::to_string(bytes->size()) + " bytes)");
      plan.files.push_back({name, *bytes});
    }
    ShowLeftOut(files, plan);
    const Reading current = run.source.read(run.console.folderSteps);
    for (const char* name : kMadeByXfer) {
      std::vector<std::filesystem::path> spellings;
      // restored holds DOS short names and name is compared as it stands, so the names in
      // kMadeByXfer must be written in that form. A file is removed when the backup lacks it and
      // the current data has it; the plan entry then carries no bytes.
      if (restored.count(name) == 0 && current.fileNamed(name, spellings)) {
        plan.lines.push_back(std::string(name) + " is removed: the backup has none");
        plan.files.push_back({name, std::nullopt});
      }
    }
    return plan;
  });
}

}  // namespace xfer
