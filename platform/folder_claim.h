// What must hold before a program touches the files of a data folder: each data file name
// stands for one entry of the folder, no other program works with these files (also
// through a symbolic link into another folder), and nothing is left of a save that was
// killed. Every program that changes the files of a data folder claims it this way.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dos_name.h"
#include "platform/folder_programs.h"
#include "platform/instance_lock.h"
#include "platform/outcome.h"

namespace platform {

// Who claims a folder, and the files it works with there (DOS names).
struct Claimant {
  std::string_view holder;            // written into the lock file for the one refused
  std::string_view refusal;           // begins the message of a refusal, e.g. "... cannot start"
  std::span<const char* const> read;  // each must be one entry of the folder
  std::span<const char* const> replaced;  // their links' folders are locked too
  FolderPrograms programs;                // what every program of the folder agrees on
};

// Takes the lock of `dir` and of every folder a replaced file links into, refuses while
// one of them is part of another folder's interrupted change, then removes the new files
// that killed saves and killed changes left beside the replaced files, or beside the files
// their links point to. The locks to hold for the run; a
// failure (a folder that cannot be read among them) tells the user why the claimant
// cannot work here, and nothing was created or changed but the lock files.
Outcome<std::vector<InstanceLock>> ClaimDataFolder(const std::filesystem::path& dir,
                                                   const Claimant& claimant,
                                                   const FolderReader& reader = ReadFolderNames);

}  // namespace platform
