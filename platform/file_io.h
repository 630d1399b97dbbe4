// Whole buffers through a file descriptor, going on after interrupted and partial
// transfers, and the flush of a folder's names: what every file and printer port needs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace platform {

// Writes every byte. Returns 0 or the errno that stopped it (ENOSPC when the system took
// no more bytes without saying why).
int WriteAll(const UniqueFd& file, std::string_view bytes);
// Appends everything from the file's offset to its end to `into`. Returns 0 or errno.
int ReadToEnd(const UniqueFd& file, std::string& into);
// Flushes the folder itself, so that names made, renamed or removed in it last. Returns 0
// or errno.
int SyncDirectory(const std::filesystem::path& dir);

}  // namespace platform
