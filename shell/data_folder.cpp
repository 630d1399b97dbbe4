/*
 * Applies the platform's folder claim and crash recovery to this program's lists of data files;
 * main claims first and recovers while it holds the locks.
 */
#include "shell/data_folder.h"

#include "records/data_files.h"
#include "records/visits_journal_step.h"

namespace shell {

platform::Outcome<std::vector<platform::InstanceLock>> ClaimDataFiles(
    const std::filesystem::path& dir, const platform::FolderReader& reader) {
  // The caller has to keep the returned locks: main holds them until the run has ended.
  return platform::ClaimDataFolder(
      dir,
      {kProgramHolder, "BRELO 4 cannot start", records::kDataFolderFiles, records::kBreloSavedFiles,
       records::kFolderPrograms},
      reader);
}

platform::Outcome<platform::Recovery> FinishDataFilesChange(const std::filesystem::path& dir,
                                                            const platform::FolderReader& reader) {
  // The visits' steps get the same folder, as an interrupted rename may have changed a child but
  // not yet its visits.
  return platform::FinishInterruptedChange(dir, records::kDataFolderFiles, records::kRemovableFiles,
                                           records::kFolderPrograms.staged, reader,
                                           records::FolderVisitsSteps(dir));
}

}  // namespace shell
