// What the benchmarks start from: a temporary folder of their own, and `children` children
// with random twelve-letter names (the same names for the same count), as records or as the
// bytes of a child file.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "records/child_record.h"

namespace bench {

inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}

// A new temporary folder, removed with all it holds when the folder goes out of scope.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) : path_(MakeTempFolder(prefix)) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<records::ChildRecord> RandomChildren(int children) {
  std::vector<records::ChildRecord> roster;
  std::mt19937 random(static_cast<unsigned>(children));
  for (int i = 0; i < children; ++i) {
    records::ChildRecord r = records::ChildRecord::NewChild();
    std::string name;
    for (int k = 0; k < 12; ++k) name += static_cast<char>((k ? 'a' : 'A') + random() % 26);
    r.setPadded(records::child::childName, name);
    roster.push_back(r);
  }
  return roster;
}

inline std::vector<std::uint8_t> RandomChildFileImage(int children) {
  std::vector<std::uint8_t> image;
  for (const records::ChildRecord& r : RandomChildren(children))
    image.insert(image.end(), r.bytes().begin(), r.bytes().end());
  return image;
}

}  // namespace bench
