// Opening and writing a printer target (a device, a file, a pipe) without ever waiting on
// it for long: the program stays in the user's hands whatever the target does.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "platform/unique_fd.h"

namespace platform {

// A target that takes no byte for this long is given up: the job fails, the readiness
// check reads it as not ready.
inline constexpr std::chrono::milliseconds kPrinterStallLimit{5000};

// Opens `path` for writing without waiting for a reader or a device (O_NONBLOCK), with
// `flags` added (O_APPEND, O_CREAT, ...); a file it creates is for its owner only. A
// failure says why in ErrorText's words.
Outcome<UniqueFd> OpenPrinterTarget(const std::filesystem::path& path, int flags);

// Writes every byte, waiting while the target is full; fails when the target took nothing
// for `stallLimit`, or with ErrorText's words.
Outcome<> WriteAllBytes(int fd, std::string_view bytes, std::chrono::milliseconds stallLimit);

// For a target without a status line: whether it takes a byte within `limit`, and why not.
// When nothing reads from it any more, `fd` is closed, so that it is opened afresh (and
// refused while no reader is back).
Outcome<> TakesData(UniqueFd& fd, std::chrono::milliseconds limit);

// What an errno value means for a printer target, in words.
std::string ErrorText(int error);

}  // namespace platform
