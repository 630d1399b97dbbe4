#include "shell/data_folder.h"

#include "records/data_files.h"

namespace shell {

platform::Outcome<std::vector<platform::InstanceLock>> ClaimDataFiles(
    const std::filesystem::path& dir, const platform::FolderReader& reader) {
  return platform::ClaimDataFolder(dir,
                                   {platform::kBreloHolder, "BRELO 4 cannot start",
                                    records::kDataFolderFiles, records::kBreloSavedFiles},
                                   reader);
}

platform::Outcome<platform::Recovery> FinishDataFilesChange(const std::filesystem::path& dir,
                                                            const platform::FolderReader& reader) {
  return platform::FinishInterruptedChange(dir, records::kDataFolderFiles, reader);
}

}  // namespace shell
