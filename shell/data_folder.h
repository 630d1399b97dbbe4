// brelo4's claim on its data folder before a run touches its files: see
// platform/folder_claim.h.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/folder_claim.h"
#include "platform/replace_together.h"

namespace shell {

// How brelo4 names itself in the lock file of a folder it works in.
inline constexpr std::string_view kProgramHolder = "BRELO 4";

// The locks of `dir` and of every folder a file brelo4 saves links into, with the checks
// of ClaimDataFolder; a failure tells the user why the program cannot start here.
platform::Outcome<std::vector<platform::InstanceLock>> ClaimDataFiles(
    const std::filesystem::path& dir,
    const platform::FolderReader& reader = platform::ReadFolderNames);

// Finishes a change of xfer4's that a crash interrupted, before any file is read.
platform::Outcome<platform::Recovery> FinishDataFilesChange(
    const std::filesystem::path& dir,
    const platform::FolderReader& reader = platform::ReadFolderNames);

}  // namespace shell
