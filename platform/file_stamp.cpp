/*
 * Stamps a file with one stat call, which follows symbolic links, so a link gets the stamp of the
 * file it reaches.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace platform {

namespace {

std::int64_t Nanoseconds(const timespec& at) {
  // Widened before the multiplication so that the product is 64-bit: 2 s and 5 ns give 2000000005.
  return static_cast<std::int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec;
}

}  // namespace

std::string FileStamp::text() const {
  return std::to_string(device) + ":" + std::to_string(inode) + ":" + std::to_string(size) + ":" +
         std::to_string(modified) + ":" + std::to_string(changed);
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, static_cast<std::int64_t>(st.st_size),
                   Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

}  // namespace platform
