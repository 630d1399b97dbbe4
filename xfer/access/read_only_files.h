// A writing command changes no data file the user made read-only (say chmod 400), as brelo4
// never replaces one: the whole command is refused before anything is written.
#pragma once

#include <filesystem>
#include <span>

#include "platform/dos_name.h"
#include "xfer/access/write_session.h"

namespace xfer {

// Throws a refusing Failure naming the first of `files` (of the folder `folder` lists) that is
// read-only, whether it is to be replaced or removed.
void RefuseReadOnlyFiles(const platform::DosFolderListing& folder,
                         std::span<const PlannedFile> files);

}  // namespace xfer
