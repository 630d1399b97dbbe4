/*
 * Throws a Refusal for the first planned file that is read-only in the data folder, so a normal
 * return means that the check found none in the whole list.
 */
#include "xfer/read_only_files.h"

#include <string>

#include "platform/dos_name.h"
#include "platform/typed_file.h"

namespace xfer {

void RefuseReadOnlyFiles(const std::filesystem::path& dataDir, std::span<const PlannedFile> files) {
  for (const PlannedFile& file : files) {
    const std::filesystem::path path = platform::DosPath(dataDir, file.dosName);
    if (!platform::IsReadOnlyFile(path)) continue;
    const std::string name = path.filename().string();
    throw Refusal(name +
                  " is read-only, and BRELO never replaces a file made read-only; make it "
                  "writable (chmod 600 " +
                  name + ") to let the command change it.");
  }
}

}  // namespace xfer
