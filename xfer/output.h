// Where a command's result goes: standard output, or the file -o names. A plain file is
// written beside its place and renamed over it once complete; a FIFO or device is written
// to, never replaced; no name the folder's programs own is ever taken.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/outcome.h"
#include "xfer/commands.h"

namespace xfer {

// Writes `bytes` whole to `path`. Through a symbolic link, what the link points to is
// written (a plain file replaced, the link kept).
platform::Outcome<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// The command's result to -o FILE or standard output; returns the exit code.
int DeliverOutput(const Invocation& run, std::string_view bytes);

}  // namespace xfer
