/*
 * Keeps an in-memory ledger in step with the data folder and writes changes back to it. Both
 * reading and changing go through catchUp, which reloads the families and the setup whole but
 * takes from the entries file just the records after consumed_. A change locks the entries file,
 * catches up, lets the caller's decision see the current ledger, and then either replaces one of
 * the small files or appends entries at consumed_. The lock on the entries file therefore also
 * orders changes to the families and the setup. Device, inode and consumed_ together say which
 * file, and how much of it, the kept entries stand for.
 */
#include "records/ledger_file.h"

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
#include "platform/system_calls.h"
#include "records/data_files.h"
#include "records/ledger_record.h"

namespace records {

namespace {

platform::Failure FileFailure(const std::filesystem::path& path, const std::string& what) {
  return {path.filename().string() + " " + what};
}

platform::Failure ErrnoFailure(const std::filesystem::path& path, const char* doing, int error) {
  return FileFailure(path, std::string(doing) + " (" + std::strerror(error) + ")");
}

std::span<const std::uint8_t> BytesOf(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The bytes of the open file from `from` to its end.
platform::Outcome<std::string> ReadFrom(int fd, const std::filesystem::path& p, std::uint64_t from,
                                        std::uint64_t to) {
  // Checked before the allocation, since a 64-bit length may be more than memory can address.
  if (!platform::FitsInMemory(to - from)) throw std::bad_alloc();
  std::string bytes(to - from, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n =
        ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(from + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrnoFailure(p, "cannot be read", errno);
    // The file can have become shorter since its size was taken; the result is then cut to the
    // bytes that were there.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// A plain file open for reading, or none when there is no file; a FIFO or device at its
// name is never waited on.
platform::Outcome<platform::UniqueFd> OpenToRead(const std::filesystem::path& p) {
  platform::OpenedFile opened = platform::OpenPlainFile(p);
  // A missing file gives an unopened descriptor and no failure, which callers test with ok().
  // Other errors are failures, so an unreadable file is not taken for an absent one.
  if (opened.state == platform::OpenedFile::CannotOpen && opened.error == ENOENT)
    return platform::UniqueFd();
  if (opened.state != platform::OpenedFile::Opened) return FileFailure(p, opened.problem());
  return std::move(opened.fd);
}

// The records of a file rewritten whole (the families, the billing setup), read by `read`;
// `none` without the file.
template <typename Value, typename Read>
platform::Outcome<Value> WholeFileAt(const std::filesystem::path& p, Value none, Read read) {
  auto fd = OpenToRead(p);
  if (!fd) return fd.failure();
  // No file is a normal state, while a file that `read` refuses is a failure.
  if (!fd->ok()) return none;
  struct stat st {};
  if (platform::sys::Fstat(fd->get(), &st) != 0) return ErrnoFailure(p, "cannot be read", errno);
  auto bytes = ReadFrom(fd->get(), p, 0, static_cast<std::uint64_t>(st.st_size));
  if (!bytes) return bytes.failure();
  auto value = read(BytesOf(*bytes));
  if (!value) return FileFailure(p, value.message());
  return value;
}

// Writes a file's records beside it, flushes them and renames them over it.
template <typename Records>
platform::Outcome<> WriteWhole(const std::filesystem::path& p, const Records& records) {
  std::string bytes;
  for (const auto& r : records) bytes.append(r.begin(), r.end());
  // The staged file lies in the same folder as its target, since a rename cannot cross file
  // systems.
  const std::filesystem::path staged =
      p.parent_path() / ("." + p.filename().string() + std::string(kFolderPrograms.staged.saved));
  platform::UniqueFd fd(
      platform::sys::Open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!fd.ok()) return ErrnoFailure(p, "cannot be written", errno);
  int error = platform::WriteAll(fd, bytes);
  // The bytes are flushed before the rename; otherwise a crash could leave the new name on
  // contents that had not reached the disk.
  if (error == 0 && platform::sys::Fsync(fd.get()) != 0) error = errno;
  if (error == 0 && platform::sys::Rename(staged.c_str(), p.c_str()) != 0) error = errno;
  if (error != 0) {
    platform::sys::Unlink(staged.c_str());
    return ErrnoFailure(p, "could not take the change; nothing was changed", error);
  }
  // The rename has already happened here, so the message must say that the file was written
  // although a failure is returned.
  if (const int synced = platform::SyncDirectory(p.parent_path()); synced != 0)
    return ErrnoFailure(p, "was written, but its folder could not be flushed", synced);
  return {};
}

// Holds an exclusive lock on the open file until it goes.
class ChangeLock {
 public:
  // Waits until other holders let go, and asks again when a signal interrupts the wait. The
  // descriptor stays the caller's and must outlive this object.
  explicit ChangeLock(int fd) : fd_(fd) {
    while ((result_ = platform::sys::Flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
  }
  ~ChangeLock() {
    if (result_ == 0) ::flock(fd_, LOCK_UN);
  }
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;
  bool held() const { return result_ == 0; }

 private:
  int fd_;
  int result_ = -1;
};

// Writes the bytes at offset `at`, carrying on after short writes, and returns 0 or the errno
// value. When it fails, part of the bytes may be in the file; changeLocked cuts them off.
int WriteAt(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t n = platform::sys::Pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes nothing sets no errno and would repeat without end, so it is reported as
    // a full disk.
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return 0;
}

}  // namespace

platform::Outcome<std::vector<ledger::Entry>> ReadEntries(std::span<const std::uint8_t> bytes,
                                                          std::uint64_t firstRecord) {
  auto read = EntriesOfRecords(bytes, firstRecord);
  if (!read) return read.failure();
  return std::move(read->entries);
}

platform::Outcome<std::vector<ledger::Family>> ReadFamilies(std::span<const std::uint8_t> bytes) {
  // A partial record is damage here, unlike in the entries file, because WriteWhole replaces this
  // file in one rename and does not append to it.
  if (bytes.size() % kFamilyRecordSize != 0)
    return platform::Failure{"is damaged: it ends in a partial record"};
  std::vector<ledger::Family> families;
  for (std::size_t k = 0; k < bytes.size() / kFamilyRecordSize; ++k) {
    auto family = FamilyOfRecord(bytes.subspan(k * kFamilyRecordSize, kFamilyRecordSize));
    if (!family)
      return platform::Failure{"record " + std::to_string(k + 1) +
                               " is damaged: it holds no family"};
    families.push_back(std::move(*family));
  }
  return families;
}

// The entries move forward only after the new records were all read without error, so a damaged
// record leaves the earlier entries and consumed_ as they were. The families and the setup are
// replaced before that and may already be new when the entries fail.
platform::Outcome<> LedgerFile::catchUp() {
  auto folder = platform::DosFolderListing::Read(dir_);
  if (!folder) return folder.failure();
  const std::filesystem::path p = folder->path(kLedgerFileName);
  auto families =
      WholeFileAt(folder->path(kFamilyFileName), std::vector<ledger::Family>{},
                  [](std::span<const std::uint8_t> bytes) { return ReadFamilies(bytes); });
  if (!families) return families.failure();
  kept_.families = std::move(*families);
  auto setup =
      WholeFileAt(folder->path(kBillingFileName), ledger::BillingSetup{},
                  [](std::span<const std::uint8_t> bytes) { return BillingSetupOfRecords(bytes); });
  if (!setup) return setup.failure();
  kept_.setup = std::move(*setup);
  auto fd = OpenToRead(p);
  if (!fd) return fd.failure();
  if (!fd->ok()) {
    // Starting from zero makes a file that appears later be read from its first record.
    consumed_ = 0;
    kept_.entries.clear();
    kept_.index.clear();
    return {};
  }
  struct stat st {};
  if (platform::sys::Fstat(fd->get(), &st) != 0) return ErrnoFailure(p, "cannot be read", errno);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // Another inode or device means the file was replaced, and a size below consumed_ means it was
  // cut; in both cases the kept entries no longer describe it. Otherwise the records already taken
  // are not read again.
  if (st.st_dev != device_ || st.st_ino != inode_ || size < consumed_) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
    consumed_ = 0;
    kept_.entries.clear();
    kept_.index.clear();
  }
  // Bytes of an unfinished last record are left out: a file of three records and part of a fourth
  // ends, for this purpose, after the third.
  const std::uint64_t wholeEnd = size - size % kEntryRecordSize;
  if (wholeEnd > consumed_) {
    auto bytes = ReadFrom(fd->get(), p, consumed_, wholeEnd);
    if (!bytes) return bytes.failure();
    // The index of the first new record is passed so that a damage message counts from the start
    // of the file, not of this piece.
    auto more = EntriesOfRecords(BytesOf(*bytes), consumed_ / kEntryRecordSize);
    if (!more) return FileFailure(p, more.message());
    kept_.entries.insert(kept_.entries.end(), more->entries.begin(), more->entries.end());
    kept_.index.add(kept_.entries);
    // Moves on by the records accepted, not by the bytes read: a last billed entry without its
    // detail stays outside consumed_ and is read again next time.
    consumed_ += more->records * kEntryRecordSize;
  }
  return {};
}

// The caller gets a copy of the kept ledger, so what it does with it does not reach later
// readings.
platform::Outcome<ledger::Ledger> LedgerFile::read() {
  if (auto caught = catchUp(); !caught) return caught.failure();
  return kept_;
}

// `decide` can run twice when there is no entries file yet: once to learn whether anything would
// be written, and again under the lock. It must therefore bear being called again, and the second
// answer is the one carried out.
platform::Outcome<std::vector<ledger::Entry>> LedgerFile::change(const Decision& decide) {
  auto folder = platform::DosFolderListing::Read(dir_);
  if (!folder) return folder.failure();
  const std::filesystem::path p = folder->path(kLedgerFileName);
  // Without a file the entries are none: a change that writes nothing on them makes no file.
  const bool created = !std::filesystem::exists(p);
  if (created) {
    if (auto caught = catchUp(); !caught) return caught.failure();
    auto none = decide(kept_);
    if (!none) return none.failure();
    if (!none->families && !none->setup && none->entries.empty()) return none->entries;
  }
  for (;;) {
    // O_NONBLOCK keeps the open from waiting on a FIFO or device at this name; it is taken off
    // once the file is known to be a plain one.
    platform::UniqueFd fd(
        platform::sys::Open(p.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (!fd.ok()) return ErrnoFailure(p, "cannot be opened", errno);
    struct stat st {};
    if (platform::sys::Fstat(fd.get(), &st) != 0) return ErrnoFailure(p, "cannot be read", errno);
    if (!S_ISREG(st.st_mode))
      return FileFailure(p, "is " + platform::FileKindText(st.st_mode) + ", not a plain file");
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    // Declared after `fd`, so it is destroyed first and unlocks while the descriptor is still
    // open.
    const ChangeLock lock(fd.get());
    if (!lock.held()) return ErrnoFailure(p, "cannot be locked", errno);
    // A file put in its place meanwhile (a restore) is another file: decide on that one.
    struct stat now {};
    // The lock belongs to the opened file, not to its name. If the name now leads elsewhere or
    // nowhere, both lock and descriptor are dropped and the loop opens the name anew.
    if (platform::sys::Stat(p.c_str(), &now) != 0 || now.st_ino != st.st_ino ||
        now.st_dev != st.st_dev)
      continue;
    return changeLocked(fd.get(), p, *folder, created, decide);
  }
}

platform::Outcome<std::vector<ledger::Entry>> LedgerFile::changeLocked(
    int fd, const std::filesystem::path& p, const platform::DosFolderListing& folder, bool created,
    const Decision& decide) {
  // Decided on what was read, brought up to the file as it stands under the lock.
  if (auto caught = catchUp(); !caught) return caught.failure();
  auto made = decide(kept_);
  if (!made) return made.failure();
  // Checked before anything is written: the branches below each write one kind of change and
  // return, so other parts of a mixed change would be lost.
  if (const auto mixed = MixedChangeProblem(!made->entries.empty(), made->families, made->setup))
    return platform::Failure{*mixed};
  if (made->families) {
    std::vector<FamilyBytes> records;
    for (const ledger::Family& family : *made->families) records.push_back(FamilyRecordOf(family));
    if (auto written = WriteWhole(folder.path(kFamilyFileName), records); !written)
      return written.failure();
    // kept_.families is left alone; the next catchUp takes the new list from the file.
    return made->entries;
  }
  if (made->setup) {
    if (auto written = WriteWhole(folder.path(kBillingFileName), BillingRecordsOf(*made->setup));
        !written)
      return written.failure();
    kept_.setup = *made->setup;
    return made->entries;
  }
  if (made->entries.empty()) return made->entries;
  std::uint32_t next = ledger::NextEntryNumber(kept_);
  std::string bytes;
  for (ledger::Entry& entry : made->entries) {
    // The number is set before the records are made, because a detail record repeats its entry's
    // number and is refused on reading when the two differ. The caller finds the numbers in the
    // returned entries.
    if (entry.number == ledger::Entry::kNew) entry.number = next++;
    for (const EntryBytes& r : EntryRecordsOf(entry)) bytes.append(r.begin(), r.end());
  }
  // What a write cut short left at the end is not a record: the new ones take its place.
  const auto end = static_cast<off_t>(consumed_);
  int error = platform::sys::Ftruncate(fd, end) == 0 ? 0 : errno;
  if (error == 0) error = WriteAt(fd, bytes, end);
  if (error == 0 && platform::sys::Fsync(fd) != 0) error = errno;
  // A new file also needs its folder flushed, or its name could be lost in a crash although its
  // contents were flushed.
  if (error == 0 && created) error = platform::SyncDirectory(p.parent_path());
  if (error != 0) {
    // Nothing of the records stays: the file is as it was before the change. When they
    // cannot be cut off again, readers may count them, and the message must not deny it.
    if (platform::sys::Ftruncate(fd, end) != 0)
      return ErrnoFailure(
          p, "could not take the change, and it may have been recorded all the same: look again",
          error);
    platform::sys::Fsync(fd);
    return ErrnoFailure(p, "could not take the change; nothing was recorded", error);
  }
  // Memory follows only after the disk has succeeded. With consumed_ moved past the new bytes, the
  // next catchUp does not read these entries a second time.
  kept_.entries.insert(kept_.entries.end(), made->entries.begin(), made->entries.end());
  kept_.index.add(kept_.entries);
  consumed_ += bytes.size();
  return made->entries;
}

}  // namespace records
