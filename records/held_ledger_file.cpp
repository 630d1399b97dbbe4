/*
 * Reads the families, the billing setup and the entries of one folder into a ledger, keeping the
 * entries file open under an exclusive lock, and turns changes into new file contents. Hold comes
 * first: it keeps the entries' original bytes in whole_ and the record index of each entry in
 * places_. The two methods that give bytes start from a copy of whole_, one adding records after
 * it and the other patching child names inside it, and write nothing to disk themselves. The two
 * free functions build the other files' contents from their values alone.
 */
#include "records/held_ledger_file.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "platform/system_calls.h"
#include "records/data_files.h"
#include "records/ledger_file.h"
#include "records/ledger_record.h"

namespace records {

namespace {

platform::Failure ErrnoFailure(const std::filesystem::path& path, const char* doing, int error) {
  return {path.filename().string() + " " + doing + " (" + std::strerror(error) + ")"};
}

// The bytes of a plain file.
platform::Outcome<std::string> ReadWhole(const std::filesystem::path& path) {
  const platform::OpenedFile opened = platform::OpenPlainFile(path);
  if (opened.state != platform::OpenedFile::Opened)
    return platform::Failure{path.filename().string() + " " + opened.problem()};
  std::string bytes;
  if (const int error = platform::ReadToEnd(opened.fd, bytes); error != 0)
    return ErrnoFailure(path, "cannot be read", error);
  return bytes;
}

}  // namespace

// A failure return destroys `held` and with it the descriptor that carries the lock; on success
// both move to the caller. The families and the setup are optional: without their files the ledger
// keeps its default values.
platform::Outcome<HeldLedgerFile> HeldLedgerFile::Hold(const std::filesystem::path& dir) {
  auto folder = platform::DosFolderListing::Read(dir);
  if (!folder) return folder.failure();
  HeldLedgerFile held;
  held.path_ = folder->path(kLedgerFileName);
  if (const auto familiesPath = folder->find(kFamilyFileName)) {
    const platform::OpenedFile opened = platform::OpenPlainFile(*familiesPath);
    if (opened.state != platform::OpenedFile::Opened)
      return platform::Failure{familiesPath->filename().string() + " " + opened.problem()};
    std::string bytes;
    if (const int error = platform::ReadToEnd(opened.fd, bytes); error != 0)
      return ErrnoFailure(*familiesPath, "cannot be read", error);
    auto families =
        ReadFamilies({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!families)
      return platform::Failure{familiesPath->filename().string() + " " + families.message()};
    held.ledger_.families = std::move(*families);
  }
  if (const auto setupPath = folder->find(kBillingFileName)) {
    auto bytes = ReadWhole(*setupPath);
    if (!bytes) return bytes.failure();
    auto setup = BillingSetupOfRecords(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!setup) return platform::Failure{setupPath->filename().string() + " " + setup.message()};
    held.ledger_.setup = std::move(*setup);
  }
  // path_ is already set at this point, while fd_ stays unopened and whole_ empty, so withAppended
  // then gives the new entries alone.
  if (!folder->find(kLedgerFileName)) return held;

  held.fd_ =
      platform::UniqueFd(platform::sys::Open(held.path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
  if (!held.fd_.ok()) return ErrnoFailure(held.path_, "cannot be opened", errno);
  int locked = 0;
  // A signal can interrupt the wait for another holder of the lock; the lock is then asked for
  // again.
  while ((locked = platform::sys::Flock(held.fd_.get(), LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0) return ErrnoFailure(held.path_, "cannot be locked", errno);
  std::string bytes;
  if (const int error = platform::ReadToEnd(held.fd_, bytes); error != 0)
    return ErrnoFailure(held.path_, "cannot be read", error);
  bytes.resize(bytes.size() - bytes.size() % kEntryRecordSize);
  auto read = EntriesOfRecords({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (!read) return platform::Failure{held.path_.filename().string() + " " + read.message()};
  // read->records can be fewer than the full records in `bytes`, as a last billed entry without
  // its detail is not counted. Of five records whose fifth still waits for its detail, whole_
  // takes four, so appended records do not follow half an entry.
  held.whole_.assign(bytes.begin(),
                     bytes.begin() + static_cast<std::ptrdiff_t>(read->records * kEntryRecordSize));
  held.ledger_.entries = std::move(read->entries);
  held.places_ = std::move(read->places);
  return held;
}

std::vector<std::uint8_t> HeldLedgerFile::withAppended(std::vector<ledger::Entry>& entries) const {
  std::vector<std::uint8_t> bytes = whole_;
  std::uint32_t next = ledger::NextEntryNumber(ledger_.entries);
  for (ledger::Entry& entry : entries) {
    if (entry.number == ledger::Entry::kNew) entry.number = next++;
    // An entry that brings its own number pushes the count past it. With 8 as the next number,
    // entries numbered kNew, 12, kNew become 8, 12 and 13.
    next = std::max(next, entry.number + 1);
    for (const EntryBytes& record : EntryRecordsOf(entry))
      bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::vector<std::uint8_t> HeldLedgerFile::withChildrenOf(
    const std::vector<ledger::Entry>& entries) const {
  std::vector<std::uint8_t> bytes = whole_;
  // Copies the bytes of one field of `record` into the file's record at `place`.
  const auto copyField = [&](const EntryBytes& record, std::size_t place, StringField field) {
    const auto from = static_cast<std::ptrdiff_t>(field.offset);
    // A string field takes one byte more than its capacity: with a capacity of 40, 41 bytes are
    // copied.
    const auto to = from + 1 + field.capacity;
    std::copy(record.begin() + from, record.begin() + to,
              bytes.begin() + static_cast<std::ptrdiff_t>(place * kEntryRecordSize) + from);
  };
  // Entries are paired by position, so `entries` must keep the ledger's order; those beyond the
  // ledger's count are ignored.
  for (std::size_t i = 0; i < entries.size() && i < ledger_.entries.size(); ++i) {
    const ledger::Entry& was = ledger_.entries[i];
    if (entries[i].child != was.child)
      copyField(EntryRecordOf(entries[i]), places_[i], entry::child);
    // A billed entry's detail is the record right after its own: an entry at place 1 has its
    // detail at place 2.
    if (entries[i].billed && was.billed && entries[i].billed->child != was.billed->child)
      copyField(DetailRecordOf(was.number, *entries[i].billed), places_[i] + 1, detail::child);
  }
  return bytes;
}

std::vector<std::uint8_t> FamilyFileBytes(const std::vector<ledger::Family>& families) {
  std::vector<std::uint8_t> bytes;
  for (const ledger::Family& family : families) {
    const FamilyBytes record = FamilyRecordOf(family);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::vector<std::uint8_t> BillingFileBytes(const ledger::BillingSetup& setup) {
  std::vector<std::uint8_t> bytes;
  for (const BillingBytes& record : BillingRecordsOf(setup))
    bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

}  // namespace records
