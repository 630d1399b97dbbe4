/*
 * Lets commands read data files the same way whether the records come from a folder snapshot, a
 * database or contents held in memory. A Reading has one of these sources; file() makes a
 * StoredFile for a kind when first asked and keeps it, and the StoredFile's read methods branch on
 * the source. Offsets are bytes as in the data file, which the database branch turns into record
 * numbers. The StoredFiles belong to the Reading, so pointers to them must not outlive it.
 */
#include "xfer/access/reading.h"

#include <algorithm>

#include "platform/dos_name.h"
#include "records/data_files.h"
#include "xfer/access/found_data_file.h"
#include "xfer/base/failure.h"

namespace xfer {

namespace {

struct KindFile {
  store::RecordKind kind;
  const char* name;
  bool madeAtFirstStart;  // a folder has the file, empty, from brelo4's first start on
};

constexpr KindFile kKindFiles[] = {
    {store::RecordKind::Children, records::kChildFileProbe, true},
    {store::RecordKind::Archived, records::kArchiveFileName, false},
    {store::RecordKind::History, records::kHistoryFileName, false},
    {store::RecordKind::Provider, records::kProviderFileName, true},
    {store::RecordKind::Notes, records::kNotesFileName, true},
    {store::RecordKind::Attendance, records::kAttendanceFileName, true},
    {store::RecordKind::Families, records::kFamilyFileName, true},
    {store::RecordKind::Entries, records::kLedgerFileName, true},
    {store::RecordKind::Billing, records::kBillingFileName, false},
};

const KindFile& KindFileOf(store::RecordKind kind) {
  // Each kind asked for must have a row in kKindFiles, as the position found is dereferenced
  // without a test for the end.
  return *std::ranges::find(kKindFiles, kind, &KindFile::kind);
}

}  // namespace

const char* DataFileNameOf(store::RecordKind kind) {
  return KindFileOf(kind).name;
}

// size_ is worked out from recordSize_, so the class must declare recordSize_ first: members are
// initialized in the order of declaration, not of this list. The size is that of the data file
// these records would make, 3 records of 100 bytes giving 300.
StoredFile::StoredFile(store::PgReading& database, store::RecordKind kind, std::uint64_t records,
                       int exitCode)
    : database_(&database),
      kind_(kind),
      recordSize_(store::RecordSizeOf(kind)),
      size_(records * recordSize_),
      exitCode_(exitCode) {}

namespace {

// The records are their bytes back to back, as a data file holds them.
static_assert(sizeof(records::ChildRecord) == records::kChildRecordSize);
static_assert(sizeof(records::HistoryRecord) == records::kHistoryRecordSize);
static_assert(sizeof(records::ProviderRecord) == records::ProviderRecord::kSize);
static_assert(sizeof(records::NotesRecord) == records::NotesRecord::kSize);

// A view and not a copy: it holds only while the vector lives and is not resized.
template <typename Record>
std::span<const std::uint8_t> HeldBytes(const std::vector<Record>& records) {
  return {reinterpret_cast<const std::uint8_t*>(records.data()), records.size() * sizeof(Record)};
}

// The bytes of the kind's records as held, back to back as in their data file.
std::span<const std::uint8_t> HeldOf(const store::StoreContents& held, store::RecordKind kind) {
  using K = store::RecordKind;
  switch (kind) {
    case K::Children:
      return HeldBytes(held.children);
    case K::Archived:
      return HeldBytes(held.archived);
    case K::History:
      return HeldBytes(held.history);
    case K::Provider:
      return HeldBytes(held.providers);
    case K::Notes:
      return HeldBytes(held.notes);
    case K::Attendance:
      return HeldBytes(held.attendance);
    case K::Families:
      return HeldBytes(held.families);
    case K::Entries:
      return HeldBytes(held.entries);
    case K::Billing:
      return HeldBytes(held.billing);
  }
  // Reached only by a value that is none of the kinds above.
  return {};
}

}  // namespace

// A file found in a folder goes by its own spelling there; the other sources have no spelling, so
// the DOS short name stands in.
std::string StoredFile::name() const {
  if (file_) return file_->path.filename().string();
  return platform::DosShortName(DataFileNameOf(kind_));
}

void StoredFile::read(std::span<std::uint8_t> into, std::uint64_t from) const {
  if (file_) return ReadDataBytes(*file_, into, from);
  // Nothing checks the range here, so the caller must keep `from` plus the length of `into` within
  // size().
  if (held_) {
    std::copy_n(held_->begin() + static_cast<std::ptrdiff_t>(from), into.size(), into.begin());
    return;
  }
  // The whole records the bytes lie in, and of them the bytes asked for.
  const std::size_t size = store::RecordSizeOf(kind_);
  // The database gives whole records, so the range is widened to record borders, `end` being
  // rounded up. With records of 100 bytes, 100 bytes from 250 give first = 250 / 100 = 2 and end =
  // (250 + 100 + 99) / 100 = 4: records 2 and 3 are fetched, 200 bytes, and the copy starts 250 -
  // 200 = 50 bytes in.
  const std::uint64_t first = from / size;
  const std::uint64_t end = (from + into.size() + size - 1) / size;
  // When both ends fall on record borders the database fills `into` directly, and the buffer in
  // between stays empty.
  const bool whole = from % size == 0 && into.size() % size == 0;
  std::vector<std::uint8_t> records(whole ? 0 : (end - first) * size);
  const std::span<std::uint8_t> to = whole ? into : std::span<std::uint8_t>(records);
  if (auto read = database_->read(kind_, first, to); !read)
    throw Failure::Told(read.message(), exitCode_);
  if (!whole) std::copy_n(records.begin() + (from - first * size), into.size(), into.begin());
}

void StoredFile::readRecords(std::span<const std::uint64_t> records,
                             std::span<std::uint8_t> into) const {
  // The database takes the whole list of record numbers in one call, where a file or held bytes
  // are read run by run below.
  if (database_) {
    if (auto read = database_->readAt(kind_, records, into); !read)
      throw Failure::Told(read.message(), exitCode_);
    return;
  }
  // Neighbouring numbers are joined into one read: 4, 5, 6, 9 make a read of three records at 4
  // and one of a single record at 9. `into` follows the order of `records`, so an unsorted list or
  // a repeated number still comes out right, just in more reads.
  for (std::size_t i = 0; i < records.size();) {
    std::size_t run = 1;
    while (i + run < records.size() && records[i + run] == records[i] + run) ++run;
    read(into.subspan(i * recordSize_, run * recordSize_), records[i] * recordSize_);
    i += run;
  }
}

void StoredFile::readHeads(std::uint64_t first, std::size_t head,
                           std::span<std::uint8_t> into) const {
  // Files and held bytes give whole records here, the database only the first `head` bytes of
  // each. Callers may therefore rely on nothing past the head in each record's place.
  if (!database_) return read(into, first * recordSize_);
  // `into` has room for whole records, though only heads are fetched. For 300 bytes, records of
  // 100 and a head of 8, count is 3; 24 bytes come back to back and are spread to offsets 0, 100
  // and 200. The rest of each place keeps what it held, and `head` must not exceed the record
  // size.
  const std::size_t count = into.size() / recordSize_;
  std::vector<std::uint8_t> heads(count * head);
  if (auto read = database_->readHeads(kind_, first, head, heads); !read)
    throw Failure::Told(read.message(), exitCode_);
  for (std::size_t i = 0; i < count; ++i)
    std::copy_n(heads.begin() + static_cast<std::ptrdiff_t>(i * head), head,
                into.begin() + static_cast<std::ptrdiff_t>(i * recordSize_));
}

Reading::Reading(platform::FolderSnapshot folder) : folder_(std::move(folder)) {}
// The database reading lives on the heap because StoredFiles keep its address, which stays the
// same when the Reading is moved.
Reading::Reading(store::PgReading database, int exitCode, std::filesystem::path dataDir,
                 platform::SnapshotSteps steps)
    : database_(std::make_unique<store::PgReading>(std::move(database))),
      exitCode_(exitCode),
      dataDir_(std::move(dataDir)),
      steps_(std::move(steps)) {}
// Sharing ownership keeps the contents alive for the views that StoredFiles hold into them.
Reading::Reading(std::shared_ptr<const store::StoreContents> held, std::filesystem::path dataDir,
                 platform::SnapshotSteps steps)
    : held_(std::move(held)), dataDir_(std::move(dataDir)), steps_(std::move(steps)) {}
Reading::Reading(Reading&&) noexcept = default;
Reading::~Reading() = default;

const StoredFile* Reading::file(store::RecordKind kind) const {
  const auto at = static_cast<std::size_t>(kind);
  // `looked_` is kept apart from `files_` because null is an answer too: the file is missing. It
  // is set only at the end, so a look that throws is made again on the next call.
  if (!looked_[at]) {
    const KindFile& of = KindFileOf(kind);
    if (folder_) {
      if (const platform::SnapshotFile* found = FoundDataFile(folder_->filesNamed(of.name)))
        files_[at] = std::make_unique<StoredFile>(*found, store::RecordSizeOf(kind));
    } else if (held_) {
      const auto bytes = HeldOf(*held_, kind);
      // Mimics what a folder would show. With no records, a kind made at first start gives a file
      // of size 0, such as the notes, while the payment history gives null, as if its file did not
      // exist. The database branch below keeps the same rule with its count.
      if (!bytes.empty() || of.madeAtFirstStart)
        files_[at] = std::make_unique<StoredFile>(bytes, kind);
    } else {
      auto count = database_->count(kind);
      if (!count) throw Failure::Told(count.message(), exitCode_);
      if (*count > 0 || of.madeAtFirstStart)
        files_[at] = std::make_unique<StoredFile>(*database_, kind, *count, exitCode_);
    }
    looked_[at] = true;
  }
  return files_[at].get();
}

// A missing file gives nullopt, an empty one an empty vector.
std::optional<std::vector<std::uint8_t>> Reading::bytes(store::RecordKind kind) const {
  const StoredFile* found = file(kind);
  if (!found) return std::nullopt;
  std::vector<std::uint8_t> bytes(found->size());
  found->read(bytes);
  return bytes;
}

const StoredFile* Reading::fileNamed(std::string_view dosName,
                                     std::vector<std::filesystem::path>& spellings) const {
  // Null with `spellings` filled means the name is ambiguous; null with it empty means there is no
  // such file to read. Clearing it first keeps an earlier call's answer out of this one.
  spellings.clear();
  const auto same = [&](const char* name) {
    return platform::DosShortName(name) == platform::DosShortName(std::string(dosName));
  };
  if (folder_) {
    // Has to come before file(), which throws for several spellings where this method reports them
    // to the caller.
    if (const auto found = folder_->filesNamed(dosName); found.size() > 1) {
      spellings = SpellingsOf(found);
      return nullptr;
    }
  }
  // A record file goes through file(), so it shares that cache and has its kind's record size.
  // Names are compared in their DOS short form, not as typed.
  for (const KindFile& of : kKindFiles)
    if (same(of.name)) return file(of.kind);
  const platform::FolderSnapshot* folder = folder_ ? &*folder_ : nullptr;
  if (!folder_) {
    // Without a folder as source, the records come from elsewhere and only the workstation files
    // are still looked up on disk, in dataDir_.
    if (std::ranges::none_of(records::kWorkstationFiles, same)) return nullptr;
    // The outer optional tells whether the snapshot was tried, the inner one whether it succeeded.
    // A failed try is remembered too: later calls return null without trying again.
    if (!workstation_) {
      auto taken = platform::FolderSnapshot::Take(dataDir_, steps_);
      workstation_.emplace(taken ? std::optional(std::move(*taken)) : std::nullopt);
    }
    if (!*workstation_) return nullptr;
    folder = &**workstation_;
  }
  const auto found = folder->filesNamed(dosName);
  if (found.size() > 1) {
    spellings = SpellingsOf(found);
    return nullptr;
  }
  // Of the data folder a database reads, a plain file only, as its copy was made before.
  if (!folder_ && !found.empty() && found.front()->opened.state == platform::OpenedFile::NotPlain)
    return nullptr;
  // The cache goes by the name exactly as asked for, so another spelling of the same name gets an
  // entry of its own.
  const std::string name(dosName);
  for (const auto& [had, stored] : others_)
    if (had == name) return stored.get();
  const platform::SnapshotFile* entry = FoundDataFile(found);
  if (!entry) return nullptr;
  // The record size is 1, so record numbers are byte offsets for these files. Each StoredFile is
  // on the heap, so pointers given out earlier stay good when `others_` grows.
  others_.emplace_back(name, std::make_unique<StoredFile>(*entry, 1));
  return others_.back().second.get();
}

// Only a folder snapshot can tell of a change under way; the other sources answer nullopt.
std::optional<std::string> Reading::changeUnderWay() const {
  return folder_ ? folder_->changeUnderWay() : std::nullopt;
}

std::filesystem::path Reading::path(store::RecordKind kind) const {
  if (folder_) return folder_->listing().path(DataFileNameOf(kind));
  // Without a folder this is the bare file name, not joined to dataDir_.
  return DataFileNameOf(kind);
}

}  // namespace xfer
