// The names of what the programs keep in a data folder besides its data files: the files
// staged beside a file that is being replaced ("." + the file's name + a suffix), and the
// test for every name the programs own there, which no other output may take.
#pragma once

#include <string_view>

namespace platform {

inline constexpr std::string_view kSavedNewSuffix = ".new";  // a save of brelo4's
inline constexpr std::string_view kStagedSuffix = ".xfer";   // a change of several files
// Beside the file a data file links to, in another folder: a name the recovery of that
// folder, which removes its staged files when it has no change to finish, leaves alone.
inline constexpr std::string_view kLinkedStagedSuffix = ".xferlink";

// Whether a file of that name is a data file: its name ends in ".400" (in any case) after at
// least one more character.
bool IsDataFileName(std::string_view name);

// Whether the programs own a file of that name (no folder part), without regard to case:
// a data file (".400"), the lock, the journal, or a file staged beside one of them. A
// file of theirs replaced by anything else would let a second program in or lose data.
bool IsFolderFileName(std::string_view name);

}  // namespace platform
