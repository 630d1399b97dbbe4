#include "platform/typed_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/disk_full.h"
#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/folder_file_names.h"
#include "platform/plain_file.h"
#include "platform/system_calls.h"

namespace platform {

namespace {

constexpr mode_t kOwnerOnly = 0600;

// A write that runs out of room is a short write.
int WriteCode(int e) {
  if (IsDiskFull(e)) return err::ShortWrite;
  return ErrorNumberOf(e);
}

// Drops the first `bytes` bytes of a scatter list.
void Advance(std::vector<iovec>& iov, std::size_t bytes) {
  std::size_t used = 0;
  while (used < iov.size() && bytes >= iov[used].iov_len) bytes -= iov[used++].iov_len;
  iov.erase(iov.begin(), iov.begin() + static_cast<std::ptrdiff_t>(used));
  if (bytes > 0) {
    iov.front().iov_base = static_cast<std::uint8_t*>(iov.front().iov_base) + bytes;
    iov.front().iov_len -= bytes;
  }
}

// Reads up to `size` bytes, retrying after interruptions and partial reads.
// Returns the bytes read, or -1 with errno set.
ssize_t ReadFully(int fd, std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = sys::Read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// Writes every piece in order; returns 0 or the errno that stopped it (ENOSPC when the
// system took no more bytes without saying why).
int WritePieces(int fd, std::span<const std::span<const std::uint8_t>> pieces) {
  std::vector<iovec> iov;
  iov.reserve(std::min<std::size_t>(pieces.size(), IOV_MAX));
  std::size_t next = 0;
  while (next < pieces.size() || !iov.empty()) {
    while (next < pieces.size() && iov.size() < IOV_MAX) {
      const auto& p = pieces[next++];
      if (!p.empty()) iov.push_back({const_cast<std::uint8_t*>(p.data()), p.size()});
    }
    if (iov.empty()) break;
    const ssize_t n = sys::Writev(fd, iov.data(), static_cast<int>(iov.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    Advance(iov, static_cast<std::size_t>(n));
  }
  return 0;
}

// The folder's reading, with the errno that stopped it in `error`.
Outcome<DosFolderListing> ReadFolder(const std::filesystem::path& dir, int& error) {
  return DosFolderListing::Read(
      dir, [&error](const std::filesystem::path& d, std::vector<std::string>& names) {
        return error = ReadFolderNames(d, names);
      });
}

// The new file a save writes before it takes the target's place.
std::filesystem::path NewFileBeside(const std::filesystem::path& target,
                                    std::string_view stagedSuffix) {
  return target.parent_path() / ("." + target.filename().string() + std::string(stagedSuffix));
}

}  // namespace

TypedFile::TypedFile(std::filesystem::path dir, std::string dosName, std::size_t recordSize,
                     PendingError& errors)
    : dir_(std::move(dir)), name_(std::move(dosName)), recordSize_(recordSize), errors_(errors) {}

std::filesystem::path TypedFile::path() const {
  if (!opened_.empty()) return opened_;
  const Outcome<DosFolderListing> folder = DosFolderListing::Read(dir_);
  return folder ? folder->path(name_) : dir_ / DosShortName(name_);
}

int TypedFile::fail(int code, const char* step) {
  errors_.fail(code, std::string(step) + " " + DosShortName(name_));
  return code;
}

int TypedFile::reset() {
  int error = 0;
  const Outcome<DosFolderListing> folder = ReadFolder(dir_, error);
  if (!folder) return failListing(error);
  return reset(*folder);
}

int TypedFile::reset(const DosFolderListing& folder) {
  return openExisting(folder.path(name_));
}

int TypedFile::rewrite() {
  int error = 0;
  const Outcome<DosFolderListing> folder = ReadFolder(dir_, error);
  if (!folder) return failListing(error);
  return rewrite(*folder);
}

// A folder that cannot be searched: which entry is the file is not known, so none is
// opened and none is created beside it.
int TypedFile::failListing(int error) {
  file_.reset();
  opened_.clear();
  return fail(ErrorNumberOf(error), "searching the folder for");
}

int TypedFile::rewrite(const DosFolderListing& folder) {
  return create(folder.path(name_));
}

int TypedFile::openExisting(const std::filesystem::path& p) {
  file_.reset();
  opened_ = p;
  OpenedFile opened = OpenPlainFileWith(p, O_RDWR);
  // A file the user may only read is still opened, for reading; writes then fail.
  if (opened.state == OpenedFile::CannotOpen && (opened.error == EACCES || opened.error == EROFS))
    opened = OpenPlainFileWith(p, O_RDONLY);
  // A FIFO or device is never waited on nor taken for records, as a folder is not.
  if (opened.state == OpenedFile::NotPlain) return fail(err::AccessDenied, "opening");
  if (opened.state != OpenedFile::Opened) return fail(ErrorNumberOf(opened.error), "opening");
  file_ = std::move(opened.fd);
  return 0;
}

int TypedFile::create(const std::filesystem::path& p) {
  file_.reset();
  opened_ = p;
  file_.reset(sys::Open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly));
  if (!file_.ok()) return fail(ErrorNumberOf(errno), "creating");
  return 0;
}

int TypedFile::read(std::span<std::uint8_t> record) {
  if (!file_.ok()) return fail(err::NotOpen, "reading");
  const ssize_t n = ReadFully(file_.get(), record.data(), record.size());
  if (n < 0) return fail(ErrorNumberOf(errno), "reading");
  if (static_cast<std::size_t>(n) < record.size()) return fail(err::ShortRead, "reading");
  return 0;
}

int TypedFile::write(std::span<const std::uint8_t> record) {
  if (!file_.ok()) return fail(err::NotOpen, "writing");
  const std::span<const std::uint8_t> piece[] = {record};
  if (const int e = WritePieces(file_.get(), piece)) return fail(WriteCode(e), "writing");
  return 0;
}

int TypedFile::seek(std::uint64_t recordNumber) {
  if (!file_.ok()) return fail(err::NotOpen, "seeking in");
  const auto offset = static_cast<off_t>(recordNumber * recordSize_);
  if (::lseek(file_.get(), offset, SEEK_SET) < 0) return fail(ErrorNumberOf(errno), "seeking in");
  return 0;
}

bool TypedFile::atEnd() {
  if (!file_.ok()) {
    fail(err::NotOpen, "reading");
    return true;
  }
  const off_t pos = ::lseek(file_.get(), 0, SEEK_CUR);
  return pos < 0 || static_cast<std::uint64_t>(pos) >= byteSize();
}

std::uint64_t TypedFile::byteSize() {
  if (!file_.ok()) {
    fail(err::NotOpen, "reading");
    return 0;
  }
  struct stat st {};
  if (sys::Fstat(file_.get(), &st) != 0) {
    fail(ErrorNumberOf(errno), "reading");
    return 0;
  }
  return static_cast<std::uint64_t>(st.st_size);
}

int TypedFile::close() {
  if (!file_.ok()) return fail(err::NotOpen, "closing");
  if (file_.close() != 0 && errno != EINTR) return fail(WriteCode(errno), "closing");
  return 0;
}

std::filesystem::path SaveTarget(const std::filesystem::path& path, std::error_code& ec,
                                 bool* lookFailed) {
  ec.clear();
  if (lookFailed) *lookFailed = false;
  // A look that fails is no answer: a link taken for a plain file would be replaced by one.
  struct stat info {};
  if (sys::Lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) {
      ec = std::error_code(errno, std::generic_category());
      if (lookFailed) *lookFailed = true;
    }
    return path;
  }
  if (!S_ISLNK(info.st_mode)) return path;
  return std::filesystem::canonical(path, ec);
}

void RemoveInterruptedSave(const std::filesystem::path& path, std::string_view stagedSuffix) {
  std::error_code ec;
  const std::filesystem::path target = SaveTarget(path, ec);
  if (!ec) ::unlink(NewFileBeside(target, stagedSuffix).c_str());
}

ReadOnlyState ReadOnlyOf(const std::filesystem::path& target, int& error) {
  // The mode bits decide, so that a file made read-only stays so even for root; an answer
  // of the system is read-only only when it says so, never when the check itself failed.
  error = 0;
  struct stat st {};
  if (sys::Stat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return ReadOnlyState::No;
    error = errno;
    return ReadOnlyState::Unknown;
  }
  if ((st.st_mode & 0222) == 0) return ReadOnlyState::Yes;
  if (sys::Access(target.c_str(), W_OK) == 0) return ReadOnlyState::No;
  if (errno == EACCES || errno == EROFS || errno == EPERM) return ReadOnlyState::Yes;
  error = errno;
  return ReadOnlyState::Unknown;
}

std::optional<Failure> ReadOnlyRefusal(const std::filesystem::path& target) {
  int error = 0;
  switch (ReadOnlyOf(target, error)) {
    case ReadOnlyState::No:
      return std::nullopt;
    case ReadOnlyState::Yes:
      return Failure{target.string() + " is read-only"};
    case ReadOnlyState::Unknown:
      break;
  }
  return Failure{target.string() + " cannot be checked for writing (" + std::strerror(error) + ")"};
}

Outcome<TypedFile::Replaced> TypedFile::replaceContents(
    std::span<const std::span<const std::uint8_t>> records, std::string_view stagedSuffix) {
  // Through a symbolic link the file it points to is replaced, so the link stays a link.
  std::error_code ec;
  bool lookFailed = false;
  const std::filesystem::path target = SaveTarget(path(), ec, &lookFailed);
  if (ec) {
    return Failure{path().string() +
                   (lookFailed ? " cannot be looked at (" : " points to no file (") + ec.message() +
                   ")"};
  }
  if (auto refusal = ReadOnlyRefusal(target)) return *refusal;
  const std::filesystem::path dir = target.parent_path();
  const std::filesystem::path temp = NewFileBeside(target, stagedSuffix);

  // A leftover from an interrupted save is removed; O_EXCL and O_NOFOLLOW then make sure
  // the new file is ours and not something the name was pointed at.
  sys::Unlink(temp.c_str());
  UniqueFd fresh(
      sys::Open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
  if (!fresh.ok()) return Failure{std::strerror(errno)};

  int e = WritePieces(fresh.get(), records);
  if (e == 0 && sys::Fsync(fresh.get()) != 0) e = errno;
  if (e == 0 && sys::Rename(temp.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    fresh.reset();
    sys::Unlink(temp.c_str());
    return Failure{std::strerror(e)};
  }

  file_ = std::move(fresh);
  if (const int d = SyncDirectory(dir)) return Replaced{Failure{std::strerror(d)}};
  return Replaced{};
}

}  // namespace platform
