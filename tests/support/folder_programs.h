// The conventions the platform tests' folders share, with the programs' own staging suffixes
// so that the hand-made leftovers and journals of those tests name the files they would.
#pragma once

#include "platform/folder_programs.h"

namespace testing_support {

inline constexpr platform::FolderPrograms kTestPrograms{
    .staged = {.saved = ".new", .together = ".xfer", .linked = ".xferlink"},
    .anyHolder = "another test",
    .starters = "the tests",
    .finishers = "a test",
};

}  // namespace testing_support
