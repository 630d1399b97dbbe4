#include "shell/data_folder.h"

#include <span>

#include "printing/data_file_names.h"

namespace shell {

platform::Outcome<std::vector<platform::InstanceLock>> ClaimDataFiles(
    const std::filesystem::path& dir, const platform::FolderReader& reader) {
  const std::span<const char* const> read(printing::kDataFolderFiles.data(),
                                          printing::kBreloReadFileCount);
  return platform::ClaimDataFolder(
      dir, {platform::kBreloHolder, "BRELO 4 cannot start", read, printing::kBreloSavedFiles},
      reader);
}

platform::Outcome<platform::Recovery> FinishDataFilesChange(const std::filesystem::path& dir,
                                                            const platform::FolderReader& reader) {
  return platform::FinishInterruptedChange(dir, printing::kDataFolderFiles, reader);
}

}  // namespace shell
