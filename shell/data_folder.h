// What must hold before a run touches its data files: each data file name stands for one
// entry of the working directory, no other copy of the program works with these files
// (also through a symbolic link into another folder), and nothing is left of a save that
// was killed.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/instance_lock.h"
#include "platform/outcome.h"

namespace shell {

// Takes the lock of `dir` and of every folder a data file links into, then removes the
// new files that killed saves left beside the data files. The locks to hold for the run;
// a failure tells the user why the program cannot start here.
platform::Outcome<std::vector<platform::InstanceLock>> ClaimDataFiles(
    const std::filesystem::path& dir);

}  // namespace shell
