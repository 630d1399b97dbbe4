// What tells a file's contents apart from one moment to another without reading them: the
// file it is (device and inode; a file replaced by a rename is another), its size and the
// times of its last change. A reader that kept what it read reads again only when it differs.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t changed = 0;   // of the inode, nanoseconds
  bool operator==(const FileStamp&) const = default;
  std::string text() const;
};

// None when the file cannot be looked at (it is missing, for one).
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

}  // namespace platform
