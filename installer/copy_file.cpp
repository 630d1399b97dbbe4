#include "installer/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "platform/disk_full.h"
#include "platform/file_io.h"
#include "platform/folder_file_names.h"
#include "platform/run_error.h"
#include "platform/unique_fd.h"

namespace installer {
namespace {

// The destination's own entry counts, not what a link there points to: a link to the
// source is a link in the way, not the source.
bool SameFileOnDisk(const std::filesystem::path& source, const std::filesystem::path& destination) {
  struct stat from {
  }, to{};
  return ::stat(source.c_str(), &from) == 0 && ::lstat(destination.c_str(), &to) == 0 &&
         from.st_dev == to.st_dev && from.st_ino == to.st_ino;
}

CopyResult CannotCreateBecause(int error) {
  switch (error) {
    case ELOOP:
      return CopyResult::LinkInTheWay;
    case ETXTBSY:
      return CopyResult::InUse;
    default:
      return CopyResult::CannotCreate;
  }
}

}  // namespace

CopyResult CopyFile(std::string_view source, std::string_view destination, const Drives& drives) {
  if (SameDosText(source, destination)) return CopyResult::SameFile;
  const std::optional<std::filesystem::path> from = ResolveDosPath(source, drives);
  const std::optional<std::filesystem::path> to = ResolveDosPath(destination, drives);
  if (from && to && SameFileOnDisk(*from, *to)) return CopyResult::SameFile;

  if (!from) return CopyResult::SourceMissing;
  platform::UniqueFd in(::open(from->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!in.ok() || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return CopyResult::SourceMissing;

  if (!to) return CopyResult::CannotCreate;
  // The owner may always write the copy, so that a later install can replace it even when
  // the medium's files are read-only.
  const mode_t mode =
      platform::IsDataFileName(destination) ? 0600 : ((info.st_mode & 0777) | S_IWUSR);
  // Never through a link at the destination name, and never waiting on a FIFO planted
  // there; O_TRUNC leaves anything but a plain file as it was.
  platform::UniqueFd out(::open(
      to->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
  if (!out.ok()) return CannotCreateBecause(errno);
  struct stat made {};
  if (::fstat(out.get(), &made) != 0 || !S_ISREG(made.st_mode)) return CopyResult::CannotCreate;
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
    if (const int e = platform::WriteAll(
            out, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      if (!platform::IsDiskFull(e)) throw platform::RunError(platform::err::ShortWrite, place);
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
