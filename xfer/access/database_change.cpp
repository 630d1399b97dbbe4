// A writing command on the database: one transaction, the records read after it took the
// tables, the plan carried out on the records laid out as data files and what changed stored.
#include "platform/dos_name.h"
#include "platform/replace_together.h"
#include "records/data_files.h"
#include "store/folder_store.h"
#include "store/pg_store.h"
#include "store/pg_whole_change.h"
#include "xfer/access/backup.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/record_source.h"
#include "xfer/access/write_session.h"
#include "xfer/base/failure.h"

namespace xfer {

namespace {

template <typename T>
T OrThrowTold(std::string_view command, platform::Outcome<T> outcome) {
  if (!outcome) throw Failure::Told(std::string(command) + ": " + outcome.message());
  return std::move(*outcome);
}

void OrThrowTold(std::string_view command, platform::Outcome<> outcome) {
  if (!outcome) throw Failure::Told(std::string(command) + ": " + outcome.message());
}

// Carries the plan out on the records laid out in `image`; the records it leaves there.
store::StoreContents Applied(std::string_view command, const std::filesystem::path& image,
                             const Plan& plan, std::string& names) {
  const auto listing = OrThrowTold(command, platform::DosFolderListing::Read(image));
  std::vector<platform::FileChange> changes;
  for (const PlannedFile& file : plan.files) {
    changes.push_back({listing.path(file.dosName), file.contents, file.pieces});
    names += (names.empty() ? "" : ", ") + changes.back().target.filename().string();
  }
  const platform::ChangeOutcome outcome =
      platform::ReplaceTogether(image, changes, records::kFolderPrograms);
  if (outcome.state != platform::ChangeOutcome::Done || !outcome.problem.empty())
    throw Failure::Told(std::string(command) + " failed: " + outcome.problem +
                        ". Nothing was changed.");
  return OrThrowTold(command, store::FolderStore(image).contents());
}

}  // namespace

int RunDatabaseChange(const Invocation& run, std::string_view command,
                      const std::function<Plan()>& makePlan, const std::function<bool()>& confirm) {
  std::ostream& out = run.console.out;
  auto database = OrThrowTold(command, store::PgStore::Open(*run.source.database(), kProgramName));

  // Asked before the change begins, so that no workstation waits on the answer; the change
  // then goes ahead only when its plan is still the one the user agreed to.
  std::optional<Plan> asked;
  if (confirm && !run.options.dryRun) {
    run.source.layOut(OrThrowTold(command, database.contents()));
    asked = makePlan();
    ShowLines(out, asked->lines);
    if (asked->files.empty()) {
      out << "Nothing to change.\n";
      return kExitOk;
    }
    if (!confirm()) {
      out << "Nothing was changed.\n";
      return kExitFailure;
    }
  }

  if (run.options.dryRun) {
    // A dry run stores nothing, so it reads the records without holding the tables.
    run.source.layOut(OrThrowTold(command, database.contents()));
    const Plan plan = makePlan();
    if (!plan.files.empty())
      out << "Dry run, nothing was changed. xfer4 " << command << " would change:\n";
    ShowLines(out, plan.lines);
    if (plan.files.empty()) out << "Nothing to change.\n";
    return kExitOk;
  }

  auto change = OrThrowTold(command, store::PgWholeChange::Begin(database.connection()));
  const store::StoreContents before = OrThrowTold(command, change.contents());
  run.source.layOut(before);
  const Plan plan = makePlan();
  if (asked && plan.lines != asked->lines) {
    throw Failure::Refused(
        "the records changed at a workstation while you were asked; run it again to see what "
        "it would change now.");
  }
  if (!asked) ShowLines(out, plan.lines);
  if (plan.files.empty()) {
    out << "Nothing to change.\n";
    return kExitOk;
  }

  if (!run.options.noBackup) {
    const platform::FolderSnapshot image = ReadFolder(run.source.dir(), run.console.folderSteps);
    const auto folder = WriteBackup(FilesToBackUp(image), BackupRoot(run), run.console.clock.now());
    out << "Backup of the database before the change: " << folder.string() << "\n";
  }
  std::string names;
  const store::StoreContents after = Applied(command, run.source.dir(), plan, names);
  OrThrowTold(command, change.store(after));
  OrThrowTold(command, change.commit());
  out << "Changed " << names << " in the database.\n";
  return kExitOk;
}

}  // namespace xfer
