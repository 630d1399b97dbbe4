#include "installer/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "platform/disk_full.h"
#include "platform/run_error.h"
#include "platform/unique_fd.h"

namespace installer {
namespace {

bool SameFileOnDisk(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

bool IsDataFileName(std::string_view name) {
  return name.size() >= 4 && SameDosText(name.substr(name.size() - 4), ".400");
}

CopyResult CopyFile(std::string_view source, std::string_view destination, const Drives& drives) {
  if (SameDosText(source, destination)) return CopyResult::SameFile;
  const std::optional<std::filesystem::path> from = ResolveDosPath(source, drives);
  const std::optional<std::filesystem::path> to = ResolveDosPath(destination, drives);
  if (from && to && SameFileOnDisk(*from, *to)) return CopyResult::SameFile;

  if (!from) return CopyResult::SourceMissing;
  platform::UniqueFd in(::open(from->c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!in.ok() || ::fstat(in.get(), &info) != 0 || S_ISDIR(info.st_mode))
    return CopyResult::SourceMissing;

  if (!to) return CopyResult::CannotCreate;
  // The owner may always write the copy, so that a later install can replace it even when
  // the medium's files are read-only.
  const mode_t mode = IsDataFileName(destination) ? 0600 : ((info.st_mode & 0777) | S_IWUSR);
  platform::UniqueFd out(::open(to->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (!out.ok()) return CopyResult::CannotCreate;
  // A file that existed keeps its old bits through O_TRUNC; set them as for a new copy.
  ::fchmod(out.get(), mode);

  const std::string place = std::string(destination);
  std::array<char, kCopyBufferSize> buffer;
  bool shortWrite = false;
  for (;;) {
    const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      throw platform::RunError(platform::err::ShortRead, std::string(source));
    }
    if (got == 0) break;
    ssize_t written = ::write(out.get(), buffer.data(), static_cast<std::size_t>(got));
    if (written < 0 && !platform::IsDiskFull(errno))
      throw platform::RunError(platform::err::ShortWrite, place);
    if (written < got) {
      shortWrite = true;
      break;
    }
  }
  in.close();
  if (out.close() != 0) {
    if (!platform::IsDiskFull(errno)) throw platform::RunError(platform::err::ShortWrite, place);
    shortWrite = true;
  }
  return shortWrite ? CopyResult::ShortWrite : CopyResult::Copied;
}

}  // namespace installer
