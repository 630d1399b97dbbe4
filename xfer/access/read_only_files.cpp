/*
 * Goes through the planned files in order and throws at the first that is read-only or whose state
 * cannot be found out. It changes nothing itself, so calling it ahead of the writing makes the
 * refusal cover the whole command.
 */
#include "xfer/access/read_only_files.h"

#include <cstring>
#include <string>

#include "platform/dos_name.h"
#include "platform/typed_file.h"
#include "xfer/base/failure.h"

namespace xfer {

void RefuseReadOnlyFiles(const platform::DosFolderListing& folder,
                         std::span<const PlannedFile> files) {
  for (const PlannedFile& file : files) {
    const std::filesystem::path path = folder.path(file.dosName);
    std::error_code ec;
    // The state is asked of the target SaveTarget gives, which for a link is not the link itself,
    // while the messages name the entry the user sees in the folder.
    const std::filesystem::path target = platform::SaveTarget(path, ec);
    if (ec) continue;  // a link to nothing fails later
    int error = 0;
    const platform::ReadOnlyState state = platform::ReadOnlyOf(target, error);
    if (state == platform::ReadOnlyState::No) continue;
    const std::string name = path.filename().string();
    // An unknown state refuses as well, since going on could replace a file the user has
    // protected. `error` was filled in by ReadOnlyOf.
    if (state == platform::ReadOnlyState::Unknown) {
      throw Failure::Refused(name + " cannot be checked for writing (" + std::strerror(error) +
                             ").");
    }
    throw Failure::Refused(name +
                           " is read-only, and BRELO never replaces a file made read-only; make it "
                           "writable (chmod 600 " +
                           name + ") to let the command change it.");
  }
}

}  // namespace xfer
