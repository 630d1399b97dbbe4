#include "shell/data_folder.h"

#include "records/data_files.h"

namespace shell {

platform::Outcome<std::vector<platform::InstanceLock>> ClaimDataFiles(
    const std::filesystem::path& dir) {
  return platform::ClaimDataFolder(dir, {platform::kBreloHolder, "BRELO 4 cannot start",
                                         records::kDataFolderFiles, records::kBreloSavedFiles});
}

}  // namespace shell
