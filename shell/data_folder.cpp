#include "shell/data_folder.h"

#include "printing/data_file_names.h"

namespace shell {

platform::Outcome<std::vector<platform::InstanceLock>> ClaimDataFiles(
    const std::filesystem::path& dir, const platform::FolderReader& reader) {
  return platform::ClaimDataFolder(dir,
                                   {platform::kBreloHolder, "BRELO 4 cannot start",
                                    printing::kDataFolderFiles, printing::kBreloSavedFiles},
                                   reader);
}

platform::Outcome<platform::Recovery> FinishDataFilesChange(const std::filesystem::path& dir,
                                                            const platform::FolderReader& reader) {
  return platform::FinishInterruptedChange(dir, printing::kDataFolderFiles, reader);
}

}  // namespace shell
