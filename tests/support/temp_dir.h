// A fresh directory for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void writeFile(std::string_view name, std::string_view bytes) const;
  std::string readFile(std::string_view name) const;  // empty when missing

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
