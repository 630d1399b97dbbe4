// Where a command's result goes: standard output, or the file -o names. A file is
// written beside its place and renamed over it once complete, and never over a data file.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/outcome.h"
#include "xfer/commands.h"

namespace xfer {

// True for a name that BRELO keeps data under (the ".400" files).
bool IsDataFileName(const std::filesystem::path& path);

// Writes `bytes` whole to `path`.
platform::Outcome<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// The command's result to -o FILE or standard output; returns the exit code.
int DeliverOutput(const Invocation& run, std::string_view bytes);

}  // namespace xfer
