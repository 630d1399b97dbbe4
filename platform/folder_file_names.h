// The test for every name the programs own in a data folder, which no other output may
// take: its data files, the lock, the journal and the files staged beside them.
#pragma once

#include <string_view>

#include "platform/folder_programs.h"

namespace platform {

// Whether a file of that name is a data file: its name ends in ".400" (in any case) after at
// least one more character.
bool IsDataFileName(std::string_view name);

// Whether the programs own a file of that name (no folder part), without regard to case:
// a data file (".400"), the lock, the journal, or a file staged beside one of them under
// one of `staged`. A file of theirs replaced by anything else would let a second program in
// or lose data.
bool IsFolderFileName(std::string_view name, const StagingSuffixes& staged);

}  // namespace platform
