// The soundness check of a data folder: every data file read and each problem named with
// its file, record, child and field. Restoring a backup runs the same check on it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "xfer/access/reading.h"

namespace xfer {

struct CheckReport {
  std::vector<std::string> problems;  // one line each: "FILE: record N (NAME): FIELD: what"
  // What may well be wrong but keeps no program from working, nor a backup from being put back.
  std::vector<std::string> warnings;  // one line each: "FILE: NAME: what"
  std::size_t children = 0;           // whole child records read
  std::size_t payments = 0;           // payment entries in them
  bool clean() const { return problems.empty(); }
};

// The files of `folder` as read at one moment; a change of them still under way is a
// problem. Throws a data file Failure when a file is there but cannot be read.
CheckReport CheckDataFolder(const Reading& folder);

}  // namespace xfer
