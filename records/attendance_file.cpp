#include "records/attendance_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"

namespace records {

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

platform::Failure FileFailure(const std::filesystem::path& path, const std::string& what) {
  return {path.filename().string() + " " + what};
}

// The file open for reading and writing, made (0600) when missing; a FIFO or device at its
// name is never waited on.
platform::Outcome<platform::UniqueFd> OpenForChange(const std::filesystem::path& path,
                                                    bool& created) {
  created = !std::filesystem::exists(path);
  platform::UniqueFd fd(
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
  if (!fd.ok()) return FileFailure(path, "cannot be opened (" + Reason(errno) + ")");
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0)
    return FileFailure(path, "cannot be read (" + Reason(errno) + ")");
  if (!S_ISREG(st.st_mode))
    return FileFailure(path, "is " + platform::FileKindText(st.st_mode) + ", not a plain file");
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Holds an exclusive lock on the open file until it goes; waits for another holder, whose
// change is one record and its flush.
class ChangeLock {
 public:
  explicit ChangeLock(const platform::UniqueFd& fd) : fd_(fd) {
    while ((result_ = ::flock(fd_.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
  }
  ~ChangeLock() {
    if (result_ == 0) ::flock(fd_.get(), LOCK_UN);
  }
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;
  bool held() const { return result_ == 0; }

 private:
  const platform::UniqueFd& fd_;
  int result_ = -1;
};

int WriteAt(const platform::UniqueFd& fd, std::span<const std::uint8_t> bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd.get(), bytes.data(), bytes.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    at += n;
  }
  return 0;
}

}  // namespace

platform::Outcome<std::filesystem::path> AttendanceFile::path() const {
  auto folder = platform::DosFolderListing::Read(dir_);
  if (!folder) return folder.failure();
  return folder->path(kAttendanceFileName);
}

platform::Outcome<> AttendanceFile::catchUp(
    const platform::UniqueFd& fd, const std::filesystem::path& p,
    const std::optional<platform::CalendarDate>& recentFrom) {
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FileFailure(p, "cannot be read (" + Reason(errno) + ")");
  const auto size = static_cast<std::uint64_t>(st.st_size);
  const auto& kept = fold_.keptFrom();
  const bool keptTooLittle = kept && (!recentFrom || *recentFrom < *kept);
  if (st.st_dev != device_ || st.st_ino != inode_ || size < fold_.consumed() || keptTooLittle) {
    fold_ = AttendanceFold{};
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  const bool fromStart = fold_.consumed() == 0;
  if (!platform::FitsInMemory(size - fold_.consumed())) throw std::bad_alloc();
  std::string bytes;
  bytes.resize(size - fold_.consumed());
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd.get(), bytes.data() + got, bytes.size() - got,
                              static_cast<off_t>(fold_.consumed() + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileFailure(p, "cannot be read (" + Reason(errno) + ")");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  const auto read = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), got);
  if (fromStart && recentFrom)
    fold_ = AttendanceFold::RecentOf(read, *recentFrom);
  else
    fold_.add(read);
  return {};
}

platform::Outcome<> AttendanceFile::catchUpFromDisk(
    const std::optional<platform::CalendarDate>& recentFrom) {
  const auto found = path();
  if (!found) return found.failure();
  const std::filesystem::path& p = *found;
  platform::OpenedFile opened = platform::OpenPlainFile(p);
  if (opened.state == platform::OpenedFile::CannotOpen && opened.error == ENOENT) {
    fold_ = AttendanceFold{};
    device_ = 0;
    inode_ = 0;
    return {};
  }
  if (opened.state != platform::OpenedFile::Opened) return FileFailure(p, opened.problem());
  return catchUp(opened.fd, p, recentFrom);
}

platform::Outcome<AttendanceReading> AttendanceFile::read() {
  if (auto caught = catchUpFromDisk(std::nullopt); !caught) return caught.failure();
  return fold_.reading();
}

platform::Outcome<std::vector<Visit>> AttendanceFile::recent(const platform::CalendarDate& from) {
  const bool keepsRecent = fold_.consumed() == 0 || fold_.keptFrom();
  if (auto caught = catchUpFromDisk(keepsRecent ? std::optional(from) : std::nullopt); !caught)
    return caught.failure();
  return fold_.recent(from);
}

platform::Outcome<Visit> AttendanceFile::change(const Decision& decide) {
  const auto found = path();
  if (!found) return found.failure();
  const std::filesystem::path& p = *found;
  bool created = false;
  auto fd = OpenForChange(p, created);
  if (!fd) return fd.failure();
  const ChangeLock lock(*fd);
  if (!lock.held()) return FileFailure(p, "cannot be locked (" + Reason(errno) + ")");
  if (auto caught = catchUp(*fd, p, fold_.keptFrom()); !caught) return caught.failure();
  auto visit = decide(fold_);
  // A reading of recent visits may lack the one the change is about: decide on the whole.
  if (!visit && fold_.keptFrom()) {
    if (auto caught = catchUp(*fd, p, std::nullopt); !caught) return caught.failure();
    visit = decide(fold_);
  }
  if (!visit) return visit;
  const std::uint64_t records = fold_.reading().wholeRecords;
  const off_t end = static_cast<off_t>(fold_.consumed());
  // What a write cut short left at the end is not a record: the new one takes its place.
  if (fold_.reading().tornTail && ::ftruncate(fd->get(), end) != 0)
    return FileFailure(p, "cannot be mended (" + Reason(errno) + ")");
  if (visit->id == Visit::kNewVisit) visit->id = static_cast<std::uint32_t>(records);
  const AttendanceBytes record = AttendanceRecordOf(*visit, visit->id);
  int error = WriteAt(*fd, record, end);
  if (error == 0 && ::fsync(fd->get()) != 0) error = errno;
  if (error == 0 && created) error = platform::SyncDirectory(p.parent_path());
  if (error != 0) {
    // Nothing of the record stays: the file is as it was before the change.
    if (::ftruncate(fd->get(), end) == 0) ::fsync(fd->get());
    return FileFailure(p,
                       "could not take the change (" + Reason(error) + "); nothing was recorded");
  }
  fold_.add(record);
  return visit;
}

platform::Outcome<> AttendanceFile::createWhenMissing() const {
  const auto found = path();
  if (!found) return found.failure();
  const std::filesystem::path& p = *found;
  if (std::filesystem::exists(p) || std::filesystem::is_symlink(p)) return {};
  const platform::UniqueFd fd(::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd.ok() && errno != EEXIST)
    return FileFailure(p, "cannot be created (" + Reason(errno) + ")");
  return {};
}

std::string AttendanceFileBytes(const std::vector<Visit>& visits) {
  std::string bytes;
  bytes.reserve(visits.size() * kAttendanceRecordSize);
  for (std::size_t k = 0; k < visits.size(); ++k) {
    const AttendanceBytes r = AttendanceRecordOf(visits[k], static_cast<std::uint32_t>(k));
    bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
  }
  return bytes;
}

}  // namespace records
