#include "records/attendance_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "platform/system_calls.h"
#include "records/attendance_index.h"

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
  struct stat there {};
  created = platform::sys::Stat(path.c_str(), &there) != 0 && errno == ENOENT;
  platform::UniqueFd fd(platform::sys::Open(
      path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
  if (!fd.ok()) return FileFailure(path, "cannot be opened (" + Reason(errno) + ")");
  struct stat st {};
  if (platform::sys::Fstat(fd.get(), &st) != 0)
    return FileFailure(path, "cannot be read (" + Reason(errno) + ")");
  if (!S_ISREG(st.st_mode))
    return FileFailure(path, "is " + platform::FileKindText(st.st_mode) + ", not a plain file");
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Holds an exclusive lock on the open file until it goes or is released; waits for another
// holder, who decides and appends in one write.
class ChangeLock {
 public:
  explicit ChangeLock(const platform::UniqueFd& fd) : fd_(fd) {
    while ((result_ = platform::sys::Flock(fd_.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
  }
  ~ChangeLock() { release(); }
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;
  bool held() const { return result_ == 0; }
  void release() {
    if (result_ == 0) ::flock(fd_.get(), LOCK_UN);
    result_ = -1;
  }

 private:
  const platform::UniqueFd& fd_;
  int result_ = -1;
};

int WriteAt(const platform::UniqueFd& fd, std::span<const std::uint8_t> bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t n = platform::sys::Pwrite(fd.get(), bytes.data(), bytes.size(), at);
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

// The bytes from `from` to `to`, or as many as the file still holds.
platform::Outcome<std::string> ReadRange(const platform::UniqueFd& fd,
                                         const std::filesystem::path& p, std::uint64_t from,
                                         std::uint64_t to) {
  if (!platform::FitsInMemory(to - from)) throw std::bad_alloc();
  std::string bytes;
  bytes.resize(to - from);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = platform::sys::Pread(fd.get(), bytes.data() + got, bytes.size() - got,
                                           static_cast<off_t>(from + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileFailure(p, "cannot be read (" + Reason(errno) + ")");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

std::span<const std::uint8_t> BytesOf(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Answers a fold's questions about records before those it holds, one record read each;
// the first read that fails is kept for the caller to report.
class OpeningReader {
 public:
  OpeningReader(const platform::UniqueFd& fd, const std::filesystem::path& p) : fd_(fd), p_(p) {}
  std::optional<AttendanceBytes> record(std::uint64_t n) {
    auto bytes = ReadRange(fd_, p_, n * kAttendanceRecordSize, (n + 1) * kAttendanceRecordSize);
    if (!bytes) {
      if (!failure_) failure_ = bytes.failure();
      return std::nullopt;
    }
    if (bytes->size() != kAttendanceRecordSize) return std::nullopt;
    AttendanceBytes r;
    std::copy(bytes->begin(), bytes->end(), r.begin());
    return r;
  }
  AttendanceFold::OpeningCheck check() {
    return [this](std::uint32_t id) {
      const auto r = record(id);
      const auto visit = r ? VisitOfRecord(*r) : std::nullopt;
      return visit && visit->id == id;
    };
  }
  const std::optional<platform::Failure>& failure() const { return failure_; }

 private:
  const platform::UniqueFd& fd_;
  const std::filesystem::path& p_;
  std::optional<platform::Failure> failure_;
};

// The door's first look: from the file's end back to the last index that serves `from`,
// then the records it lists and its stretch; the whole file when there is none (a file
// written before indexes, or rewritten) or it does not hold.
platform::Outcome<AttendanceFold> FirstLook(const platform::UniqueFd& fd,
                                            const std::filesystem::path& p, std::uint64_t size,
                                            const platform::CalendarDate& from) {
  constexpr std::uint64_t kFirstWindow = 256;
  const std::uint64_t count = size / kAttendanceRecordSize;
  OpeningReader reader(fd, p);
  for (std::uint64_t window = kFirstWindow;; window *= 8) {
    const std::uint64_t start = count > window ? count - window : 0;
    auto bytes = ReadRange(fd, p, start * kAttendanceRecordSize, size);
    if (!bytes) return bytes.failure();
    const auto read = BytesOf(*bytes);
    std::optional<AttendanceIndex> index;
    const std::uint64_t end = start + read.size() / kAttendanceRecordSize;
    for (std::uint64_t n = end; n-- > start && !index;) {
      const auto record = read.subspan((n - start) * kAttendanceRecordSize, kAttendanceRecordSize);
      if (!IsIndexRecord(record)) continue;
      index = IndexOfRecord(record, n);
      if (index && from < index->day) index.reset();
    }
    if (!index && start > 0) continue;
    if (index) {
      std::vector<std::pair<std::uint64_t, AttendanceBytes>> listed;
      for (const std::uint32_t n : index->listed)
        if (const auto r = reader.record(n)) listed.emplace_back(n, *r);
      // The stretch from the bytes read when it starts among them.
      const std::uint64_t first = std::min<std::uint64_t>(index->from, start);
      auto earlier = ReadRange(fd, p, first * kAttendanceRecordSize, start * kAttendanceRecordSize);
      if (!earlier) return earlier.failure();
      if (index->from < start) *bytes = *earlier + *bytes;
      const auto stretch = BytesOf(*bytes).subspan((index->from - first) * kAttendanceRecordSize);
      auto fold = listed.size() == index->listed.size()
                      ? AttendanceFold::IndexedOf(*index, listed, stretch, from, reader.check())
                      : std::nullopt;
      if (reader.failure()) return *reader.failure();
      if (fold) return std::move(*fold);
      if (start > 0) {
        bytes = ReadRange(fd, p, 0, size);
        if (!bytes) return bytes.failure();
      }
    }
    return AttendanceFold::RecentOf(BytesOf(*bytes), from);
  }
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
  if (platform::sys::Fstat(fd.get(), &st) != 0)
    return FileFailure(p, "cannot be read (" + Reason(errno) + ")");
  const auto size = static_cast<std::uint64_t>(st.st_size);
  const auto& kept = fold_.keptFrom();
  const bool keptTooLittle = kept && (!recentFrom || *recentFrom < *kept);
  if (st.st_dev != device_ || st.st_ino != inode_ || size < fold_.consumed() || keptTooLittle) {
    fold_ = AttendanceFold{};
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  if (fold_.consumed() == 0 && recentFrom) {
    auto first = FirstLook(fd, p, size, *recentFrom);
    if (!first) return first.failure();
    fold_ = std::move(*first);
    return {};
  }
  auto bytes = ReadRange(fd, p, fold_.consumed(), size);
  if (!bytes) return bytes.failure();
  OpeningReader reader(fd, p);
  fold_.add(BytesOf(*bytes), reader.check());
  if (reader.failure()) {
    fold_ = AttendanceFold{};
    return *reader.failure();
  }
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
  if (!day_ || *day_ < from) day_ = from;
  const bool keepsRecent = fold_.consumed() == 0 || fold_.keptFrom();
  if (auto caught = catchUpFromDisk(keepsRecent ? std::optional(from) : std::nullopt); !caught)
    return caught.failure();
  return fold_.recent(from);
}

platform::Outcome<std::vector<Visit>> AttendanceFile::changeVisits(const VisitsDecision& decide) {
  if (held_) {
    auto written = appendOn(held_->fd, held_->path, decide);
    if (!written) return written.failure();
    return flushed(held_->fd, held_->path, false, std::move(*written), true);
  }
  const auto found = path();
  if (!found) return found.failure();
  const std::filesystem::path& p = *found;
  // Without a file the visits are none: a change that writes nothing on them makes no file.
  if (std::error_code error; !std::filesystem::exists(p, error) && !error) {
    auto none = decide(AttendanceFold{});
    if (!none || none->empty()) return none;
  }
  bool created = false;
  auto fd = OpenForChange(p, created);
  if (!fd) return fd.failure();
  ChangeLock lock(*fd);
  if (!lock.held()) return FileFailure(p, "cannot be locked (" + Reason(errno) + ")");
  auto written = appendOn(*fd, p, decide);
  // The next program decides and appends while these records go to the disk: flushes of
  // the file taken at the same time are served together.
  lock.release();
  if (!written) return written.failure();
  return flushed(*fd, p, created, std::move(*written), false);
}

platform::Outcome<AttendanceFile::Written> AttendanceFile::appendOn(const platform::UniqueFd& fd,
                                                                    const std::filesystem::path& p,
                                                                    const VisitsDecision& decide) {
  if (auto caught = catchUp(fd, p, fold_.keptFrom()); !caught) return caught.failure();
  auto visits = decide(fold_);
  // A reading of recent visits may lack those the change is about: decide on the whole.
  if (!visits && fold_.keptFrom()) {
    if (auto caught = catchUp(fd, p, std::nullopt); !caught) return caught.failure();
    visits = decide(fold_);
  }
  if (!visits) return visits.failure();
  Written written{std::move(*visits), {}, static_cast<off_t>(fold_.consumed())};
  if (written.visits.empty()) return written;
  const std::uint64_t records = fold_.reading().wholeRecords;
  // What a write cut short left at the end is not a record: the new ones take its place.
  if (fold_.reading().tornTail && platform::sys::Ftruncate(fd.get(), written.at) != 0)
    return FileFailure(p, "cannot be mended (" + Reason(errno) + ")");
  // The first change of a day leads with an index, so that the next first look for that
  // day or a later one reads little more than the day. One for another day, even a later
  // one (a clock set wrong), does not serve this day's looks.
  std::string& bytes = written.bytes;
  if (day_ && fold_.indexedDay() != day_)
    if (const auto index = fold_.indexFor(*day_)) {
      const AttendanceBytes r = IndexRecordOf(*index);
      bytes.append(r.begin(), r.end());
    }
  for (const AttendanceBytes& record :
       ChangeRecords(fold_, written.visits, records + bytes.size() / kAttendanceRecordSize))
    bytes.append(record.begin(), record.end());
  if (const int error = WriteAt(fd, BytesOf(bytes), written.at); error != 0)
    return takeBack(fd, p, written, error, true);
  return written;
}

platform::Outcome<std::vector<Visit>> AttendanceFile::flushed(const platform::UniqueFd& fd,
                                                              const std::filesystem::path& p,
                                                              bool created, Written written,
                                                              bool locked) {
  if (written.bytes.empty()) return std::move(written.visits);
  // A flush writes every record of the file not yet on the disk, those of other programs
  // before these included.
  int error = platform::sys::Fsync(fd.get()) != 0 ? errno : 0;
  if (error == 0 && created) error = platform::SyncDirectory(p.parent_path());
  // Once the lock has gone, another program may have read the records and decided on them:
  // they stay, and the message says they may be recorded.
  if (error != 0) return takeBack(fd, p, written, error, locked);
  // Nothing of this program's came between: the records follow what the fold holds.
  fold_.add(BytesOf(written.bytes));
  return std::move(written.visits);
}

platform::Failure AttendanceFile::takeBack(const platform::UniqueFd& fd,
                                           const std::filesystem::path& p, const Written& written,
                                           int error, bool mayCut) {
  // Nothing of the records stays: the file is as it was before the change. When they
  // cannot be cut off again, readers may count them, and the message must not deny it.
  if (!mayCut || platform::sys::Ftruncate(fd.get(), written.at) != 0)
    return FileFailure(p, "could not take the change (" + Reason(error) +
                              "), and it may have been recorded all the same: look again");
  platform::sys::Fsync(fd.get());
  return FileFailure(p, "could not take the change (" + Reason(error) + "); nothing was recorded");
}

platform::Outcome<AttendanceFile::Hold> AttendanceFile::hold() {
  const auto found = path();
  if (!found) return found.failure();
  const std::filesystem::path& p = *found;
  // Without a file there are no visits to hold, and none is made.
  if (struct stat st{}; ::stat(p.c_str(), &st) != 0 && errno == ENOENT) return Hold(*this);
  bool created = false;
  auto fd = OpenForChange(p, created);
  if (!fd) return fd.failure();
  int locked = 0;
  while ((locked = ::flock(fd->get(), LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0) return FileFailure(p, "cannot be locked (" + Reason(errno) + ")");
  if (auto caught = catchUp(*fd, p, std::nullopt); !caught) return caught.failure();
  held_ = Held{std::move(*fd), p};
  return Hold(*this);
}

// Closing the file lets its lock go.
AttendanceFile::Hold::~Hold() {
  if (file_ != nullptr) file_->held_.reset();
}

platform::Outcome<> AttendanceFile::createWhenMissing() const {
  const auto found = path();
  if (!found) return found.failure();
  const std::filesystem::path& p = *found;
  // O_EXCL leaves whatever stands at the name, a link included, as it is.
  const platform::UniqueFd fd(
      platform::sys::Open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd.ok() && errno != EEXIST)
    return FileFailure(p, "cannot be created (" + Reason(errno) + ")");
  return {};
}

std::string AttendanceFileBytes(const std::vector<Visit>& visits) {
  std::string bytes;
  bytes.reserve(visits.size() * kAttendanceRecordSize);
  // Each visit numbered by its place, followed by its reason when it has one.
  std::vector<Visit> renumbered(visits);
  for (Visit& visit : renumbered) visit.id = Visit::kNewVisit;
  for (const AttendanceBytes& r : ChangeRecords(AttendanceFold{}, renumbered, 0))
    bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
  return bytes;
}

}  // namespace records
