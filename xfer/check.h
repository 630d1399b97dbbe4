// The soundness check of a data folder: every data file read and each problem named with
// its file, record, child and field. Restoring a backup runs the same check on it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace xfer {

struct CheckReport {
  std::vector<std::string> problems;  // one line each: "FILE: record N (NAME): FIELD: what"
  std::size_t children = 0;           // whole child records read
  std::size_t payments = 0;           // payment entries in them
  bool clean() const { return problems.empty(); }
};

// Throws DataFileError when a file is there but cannot be read, or the folder is missing.
CheckReport CheckDataFolder(const std::filesystem::path& dir);

}  // namespace xfer
