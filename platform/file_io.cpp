#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system_calls.h"

namespace platform {

int WriteAll(const UniqueFd& file, std::string_view bytes) {
  // Handed on a mebibyte at a time: one call of hundreds of mebibytes is copied into the
  // page cache two to four times slower than the same bytes in pieces.
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  while (!bytes.empty()) {
    const ssize_t n = sys::Write(file.get(), bytes.data(), std::min(bytes.size(), kPiece));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int ReadToEnd(const UniqueFd& file, std::string& into) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = sys::Read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    into.append(buffer, static_cast<std::size_t>(n));
  }
}

int SyncDirectory(const std::filesystem::path& dir) {
  const UniqueFd folder(
      sys::Open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) return errno;
  return sys::Fsync(folder.get()) == 0 ? 0 : errno;
}

}  // namespace platform
