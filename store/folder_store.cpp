/*
 * Keeps the store in the data files of one folder, each a plain run of fixed-size records. A read
 * turns a whole file into records; a write changes them in memory and hands the full new contents
 * of the files it touches to Replace, which stores them as one change. A child read from the files
 * is known by its position and a digest of its bytes, and an edit is refused when these no longer
 * match. With kept child records, many calls go to the KeptChildFile instead, and the file code
 * here serves the rest.
 */
#include "store/folder_store.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "ledger/family_change.h"
#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/file_stamp.h"
#include "platform/folder_snapshot.h"
#include "platform/plain_file.h"
#include "platform/replace_together.h"
#include "records/child_names.h"
#include "records/data_files.h"
#include "records/held_ledger_file.h"
#include "records/ledger_record.h"
#include "records/visits_journal_step.h"
#include "store/child_rename.h"
#include "store/folder_store_files.h"
#include "store/folder_store_kept.h"
#include "store/owed_balance.h"
#include "store/store_messages.h"

namespace store {

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* FileOf(Shelf shelf) {
  return shelf == Shelf::Roster ? records::kChildFileName : records::kArchiveFileName;
}

// The files brelo4 makes at its first start (the attendance file among them); the archive
// and the history only xfer4 makes, and the billing setup the first change of it.
bool MadeAtFirstStart(std::string_view name) {
  return name != records::kArchiveFileName && name != records::kHistoryFileName &&
         name != records::kBillingFileName;
}

// FNV-1a over the record's bytes: equal records, equal versions.
std::int64_t Digest(const records::ChildRecord& record) {
  // The product wraps modulo 2^64, which FNV-1a relies on; unsigned arithmetic makes that well
  // defined.
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t byte : record.bytes()) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  // The sign means nothing: versions may be negative and are compared only for equality.
  return static_cast<std::int64_t>(hash);
}

// The file has already been opened by the caller; `path` serves only to name it in messages.
platform::Outcome<Bytes> ReadOpened(const std::filesystem::path& path,
                                    const platform::OpenedFile& file) {
  if (file.state != platform::OpenedFile::Opened)
    return platform::Failure{path.string() + ": " + file.problem()};
  std::string text;
  if (const int error = platform::ReadToEnd(file.fd, text); error != 0) {
    return platform::Failure{path.string() +
                             ": cannot be read: " + std::generic_category().message(error)};
  }
  return Bytes(text.begin(), text.end());
}

// Whether a record is kept as its bytes alone (the attendance's and the accounts' records).
template <typename Record>
constexpr bool kIsByteArray =
    std::is_same_v<Record, records::AttendanceBytes> ||
    std::is_same_v<Record, records::FamilyBytes> || std::is_same_v<Record, records::EntryBytes> ||
    std::is_same_v<Record, records::BillingBytes>;

// The records of a file's bytes, refused when they are not a whole number of records.
template <typename Record, std::size_t Size>
platform::Outcome<std::vector<Record>> RecordsOf(const Bytes& bytes, const std::string& where) {
  // With a Size of 100, 250 bytes leave 50 over and are refused, while 200 bytes give two records.
  // An empty file passes and gives none.
  if (bytes.size() % Size != 0) {
    return platform::Failure{where + ": the file is not a whole number of " + std::to_string(Size) +
                             "-byte records (" + std::to_string(bytes.size()) + " bytes)"};
  }
  std::vector<Record> records;
  records.reserve(bytes.size() / Size);
  for (std::size_t at = 0; at < bytes.size(); at += Size) {
    // A record is filled in one of three ways: as a plain byte array, through HistoryRecord's own
    // FromBytes, or through a writable bytes(). A new record type must fit one of them, and
    // BytesOf must be able to write it back.
    if constexpr (kIsByteArray<Record>) {
      Record record;
      std::memcpy(record.data(), bytes.data() + at, Size);
      records.push_back(record);
    } else if constexpr (std::is_same_v<Record, records::HistoryRecord>) {
      records.push_back(records::HistoryRecord::FromBytes(
          std::span<const std::uint8_t>(bytes.data() + at, Size)));
    } else {
      Record record;
      std::memcpy(record.bytes().data(), bytes.data() + at, Size);
      records.push_back(record);
    }
  }
  return records;
}

template <typename Record, std::size_t Size>
platform::Outcome<std::vector<Record>> ReadRecords(const std::filesystem::path& dir,
                                                   const char* name) {
  auto text = RecordFileBytes(dir, name, Size);
  if (!text) return text.failure();
  return RecordsOf<Record, Size>(Bytes(text->begin(), text->end()),
                                 (dir / platform::DosShortName(name)).string());
}

// The same, from a snapshot of the folder.
template <typename Record, std::size_t Size>
platform::Outcome<std::vector<Record>> SnapshotRecords(const platform::FolderSnapshot& snapshot,
                                                       const char* name) {
  const platform::SnapshotFile* file = snapshot.file(name);
  // A file the snapshot does not have counts as a file without records, so a folder that has no
  // archive yet can still be read whole.
  if (file == nullptr) return std::vector<Record>{};
  auto bytes = ReadOpened(file->path, file->opened);
  if (!bytes) return bytes.failure();
  return RecordsOf<Record, Size>(*bytes, file->path.string());
}

// Both shelves hold records of the same layout and size, so only the file name differs.
platform::Outcome<std::vector<records::ChildRecord>> ReadShelf(const std::filesystem::path& dir,
                                                               Shelf shelf) {
  return ReadRecords<records::ChildRecord, records::kChildRecordSize>(dir, FileOf(shelf));
}

// The reverse of RecordsOf: records end to end in the order of the vector, with nothing between
// them. That order is what a child's key counts, so reordering the vector before a write would
// change keys.
template <typename Record>
Bytes BytesOf(const std::vector<Record>& records) {
  Bytes bytes;
  for (const Record& record : records) {
    if constexpr (kIsByteArray<Record>)
      bytes.insert(bytes.end(), record.begin(), record.end());
    else
      bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
  }
  return bytes;
}

// New contents for files of the folder, by name.
using NewFiles = std::vector<std::pair<const char*, Bytes>>;

// Stores the new contents of all `files` as one change, together with the steps in `also`.
// Contents are whole files, not additions: whatever a file held before and `bytes` lacks is gone
// afterwards.
platform::Outcome<> Replace(const std::filesystem::path& dir, const NewFiles& files,
                            const platform::AlsoSteps& also = {}) {
  auto listing = platform::DosFolderListing::Read(dir);
  if (!listing) return listing.failure();
  std::vector<platform::FileChange> changes;
  for (const auto& [name, bytes] : files) {
    // The archive and the history, which only xfer4 makes, are not made empty.
    if (!bytes.empty() || listing->find(name) || MadeAtFirstStart(name))
      changes.push_back({listing->path(name), bytes});
  }
  const platform::ChangeOutcome outcome = platform::ReplaceTogether(
      dir, changes, records::kFolderPrograms, platform::SystemSteps(), also);
  // The two failures mean different things to a caller. After Unchanged the old contents still
  // stand; after Pending the change has been decided, so it must not be reported as not made.
  if (outcome.state == platform::ChangeOutcome::Unchanged)
    return platform::Failure{"nothing was stored: " + outcome.problem};
  if (outcome.state == platform::ChangeOutcome::Pending)
    return platform::Failure{"the change is decided but not finished: " + outcome.problem};
  return {};
}

// `position` counts from 1, so callers pass index + 1: the first record of a file has key 1, and
// key 0 belongs to no child.
StoredChild Stored(Shelf shelf, std::size_t position, const records::ChildRecord& record) {
  return {shelf, static_cast<std::int64_t>(position), Digest(record), record};
}

// The position of the child `opened` read, when it is still there as it was read.
platform::Outcome<std::size_t> StillAsOpened(const std::vector<records::ChildRecord>& shelf,
                                             const StoredChild& opened, Change change) {
  // The range is tested before the key is used as an index. A shelf of three records accepts keys
  // 1 to 3; a key of 4 means that the file has become shorter since the child was read.
  if (opened.key < 1 || static_cast<std::size_t>(opened.key) > shelf.size())
    return platform::Failure{RemovedElsewhereMessage()};
  const std::size_t index = static_cast<std::size_t>(opened.key) - 1;
  // The digest also catches shifted positions. When record 1 of three is removed elsewhere, key 2
  // now finds the former third record, and the edit is refused instead of hitting the wrong child.
  // Records with identical bytes cannot be told apart and pass.
  if (Digest(shelf[index]) != opened.version)
    return platform::Failure{ChangedElsewhereMessage(change)};
  return index;
}

// The record of a file of small records that the programs keep (see KeptRecord), or a
// blank one.
template <typename Record>
platform::Outcome<Record> KeptOf(const std::filesystem::path& dir, const char* name,
                                 KeptRecord kept) {
  auto records = ReadRecords<Record, Record::kSize>(dir, name);
  if (!records) return records.failure();
  // A blank record is only returned, not stored; the file stays as it is until SaveKept writes to
  // it.
  if (records->empty()) return Record{};
  return kept == KeptRecord::First ? records->front() : records->back();
}

// Stores the record in place of the kept one (the others kept as they are).
template <typename Record>
platform::Outcome<> SaveKept(const std::filesystem::path& dir, const char* name, KeptRecord kept,
                             const Record& record) {
  // `kept` must be the same as in KeptOf, or a saved record would not be the one read back. With
  // three records and the last one kept, the first two are written back untouched and the third is
  // replaced; an empty file gets its first record.
  auto records = ReadRecords<Record, Record::kSize>(dir, name);
  if (!records) return records.failure();
  if (records->empty())
    records->push_back(record);
  else
    (kept == KeptRecord::First ? records->front() : records->back()) = record;
  return Replace(dir, {{name, BytesOf(*records)}});
}

}  // namespace

// `dir` is copied into the members first and moved only in the body, after its last other use.
// `steps` reaches only the kept child file; changes that go through Replace use the system's own
// steps. Without Keeping::ChildRecords kept_ stays null, which the methods below test for.
FolderStore::FolderStore(std::filesystem::path dir, Keeping keeping, platform::ChangeSteps steps)
    : dir_(dir), attendance_(dir), ledger_(dir) {
  if (keeping == Keeping::ChildRecords)
    kept_ = std::make_unique<KeptChildFile>(std::move(dir), attendance_, std::move(steps));
}

// Defined here because deleting what kept_ points to needs the complete type KeptChildFile.
FolderStore::~FolderStore() = default;

// Without kept records there is nothing to open or close, as each call reads the files anew.
void FolderStore::open(const platform::DosFolderListing& folder) {
  if (kept_) kept_->open(folder);
}

void FolderStore::finishOpening() {
  if (kept_) kept_->finishOpening();
}

void FolderStore::close() {
  if (kept_) kept_->close();
}

// Without kept records a change is stored, or has failed, by the time its call returns. Nothing
// can be left waiting, so this gives nothing and saveAgain succeeds at once.
std::optional<platform::Failure> FolderStore::unsaved() const {
  return kept_ ? kept_->unsaved() : std::nullopt;
}

platform::Outcome<> FolderStore::saveAgain() {
  return kept_ ? kept_->saveAgain() : platform::Outcome<>{};
}

void FolderStore::giveUpUnsaved() {
  if (kept_) kept_->giveUpUnsaved();
}

std::optional<StoreNote> FolderStore::takeNote() {
  return kept_ ? kept_->takeNote() : std::nullopt;
}

platform::Outcome<ShelfChanges> FolderStore::changes(Shelf shelf, const std::string& since,
                                                     const ChildTaker& take) {
  if (KeptChildFile* records = kept(shelf)) return records->changes(since, take);
  return DataStore::changes(shelf, since, take);
}

platform::Outcome<std::vector<StoredChild>> FolderStore::children(Shelf shelf) {
  if (KeptChildFile* kept = this->kept(shelf)) {
    std::vector<StoredChild> children;
    // The empty mark says that nothing has been read yet, so all children come. They arrive
    // through the callback; the returned outcome is needed only for its failure.
    auto read =
        kept->changes({}, [&](bool, StoredChild&& child) { children.push_back(std::move(child)); });
    if (!read) return read.failure();
    return children;
  }
  auto records = ReadShelf(dir_, shelf);
  if (!records) return records.failure();
  std::vector<StoredChild> children;
  for (std::size_t i = 0; i < records->size(); ++i)
    children.push_back(Stored(shelf, i + 1, (*records)[i]));
  return children;
}

// Without kept records a change cannot be narrowed down to single children. The mark is the stamp
// of the shelf's file: while it is the same the answer is empty, and otherwise all children are
// read again and the flag is true.
platform::Outcome<ShelfChanges> FolderStore::changes(Shelf shelf, const std::string& since) {
  if (KeptChildFile* kept = this->kept(shelf)) {
    std::vector<StoredChild> children;
    auto read = kept->changes(
        since, [&](bool, StoredChild&& child) { children.push_back(std::move(child)); });
    // The callback has collected the children in a local list, so they are put into the result
    // here, and only when the reading succeeded.
    if (read) read->stored = std::move(children);
    return read;
  }
  auto listing = platform::DosFolderListing::Read(dir_);
  if (!listing) return listing.failure();
  const auto path = listing->find(FileOf(shelf));
  const auto stamp = path ? platform::StampOf(*path) : std::nullopt;
  // Taken before the reading: a file replaced meanwhile is read again next time.
  const std::string mark = stamp ? stamp->text() : std::string("none");
  // An empty `since` is tested first, so a first call reads the children whatever the mark is.
  if (!since.empty() && since == mark) return ShelfChanges{{}, {}, false, mark};
  auto children = this->children(shelf);
  if (!children) return children.failure();
  return ShelfChanges{std::move(*children), {}, true, mark};
}

platform::Outcome<std::vector<StoredChild>> FolderStore::children(
    Shelf shelf, std::span<const std::int64_t> keys) {
  if (KeptChildFile* kept = this->kept(shelf)) return kept->children(keys);
  auto all = this->children(shelf);
  if (!all) return all.failure();
  // The result follows the order of the file, not that of `keys`, and keys without a child are
  // passed over. From a shelf of four, the keys 3, 1, 3 and 9 give children 1 and 3, each once.
  std::erase_if(*all, [&](const StoredChild& child) {
    return std::find(keys.begin(), keys.end(), child.key) == keys.end();
  });
  return all;
}

platform::Outcome<StoredChild> FolderStore::addChild(Shelf shelf,
                                                     const records::ChildRecord& record) {
  if (KeptChildFile* kept = this->kept(shelf)) return kept->addChild(record);
  auto records = ReadShelf(dir_, shelf);
  if (!records) return records.failure();
  // A new child goes to the end, so the keys of the others stay valid. Its own key is the size
  // after the addition: 5 in a file that held four.
  records->push_back(record);
  if (auto stored = Replace(dir_, {{FileOf(shelf), BytesOf(*records)}}); !stored)
    return stored.failure();
  return Stored(shelf, records->size(), record);
}

// Replaces one record, provided the file still holds it as `opened` has it. The returned child
// carries the new version; a later save must start from it, since the version in `opened` no
// longer matches the file.
platform::Outcome<StoredChild> FolderStore::saveChild(const StoredChild& opened,
                                                      const records::ChildRecord& changed,
                                                      Change change) {
  if (KeptChildFile* kept = this->kept(opened.shelf))
    return kept->saveChild(opened, changed, change);
  auto records = ReadShelf(dir_, opened.shelf);
  if (!records) return records.failure();
  const auto index = StillAsOpened(*records, opened, change);
  if (!index) return index.failure();
  (*records)[*index] = changed;
  if (auto stored = Replace(dir_, {{FileOf(opened.shelf), BytesOf(*records)}}); !stored)
    return stored.failure();
  return Stored(opened.shelf, *index + 1, changed);
}

// Besides the child's record, a rename may touch the history, the visits, and the accounts with
// their families and billing setup, all of which refer to the child by name. Everything is worked
// out first and stored by a single Replace at the end, so a failure on the way leaves the folder
// as it was.
platform::Outcome<StoredChild> FolderStore::renameChild(const StoredChild& opened,
                                                        const records::ChildRecord& changed) {
  if (KeptChildFile* kept = this->kept(opened.shelf))
    return kept->renameChild(
        opened, changed, [&] { return archived(); }, [&] { return history(); });
  auto records = ReadShelf(dir_, opened.shelf);
  if (!records) return records.failure();
  const auto index = StillAsOpened(*records, opened, Change::Edit);
  if (!index) return index.failure();
  auto otherShelf = ReadShelf(dir_, opened.shelf == Shelf::Roster ? Shelf::Archive : Shelf::Roster);
  if (!otherShelf) return otherShelf.failure();
  auto history = this->history();
  if (!history) return history.failure();
  // The names of all other children on both shelves, which the rename rules below need to decide
  // what follows the new name. Renaming B in a roster of A and B, with C in the archive, gives C
  // and A.
  std::vector<std::string> others;
  for (const records::ChildRecord& other : *otherShelf) others.push_back(records::NameKey(other));
  // The child itself is left out; otherwise its old name would look like that of another child.
  for (std::size_t i = 0; i < records->size(); ++i)
    if (i != *index) others.push_back(records::NameKey((*records)[i]));
  const auto moved = HistoryAfterRename(std::move(*history), opened.record, changed, others);
  (*records)[*index] = changed;
  NewFiles files{{FileOf(opened.shelf), BytesOf(*records)}};
  // The history file joins the change only when the rename altered its records.
  if (moved) files.push_back({records::kHistoryFileName, BytesOf(*moved)});
  // The visits are renamed in the journal of the same change, under a hold of their file.
  std::optional<records::AttendanceFile::Hold> held;
  platform::AlsoSteps also;
  if (VisitsFollowRename(opened.record, changed, others)) {
    auto hold = attendance_.hold();
    // This return comes before anything is written, so the message is true; the same holds for the
    // accounts below.
    if (!hold) return platform::Failure{"nothing was stored: " + hold.message()};
    // Moved out of this block so that the hold lasts until Replace has returned. Kept in `hold`
    // alone, it would end before the visits are renamed.
    held.emplace(std::move(*hold));
    // The step carries the old and the new name key, and the function beside it is what carries
    // the step out on the held attendance file.
    also = {
        {records::VisitsRenameStep(records::NameKey(opened.record), records::NameKey(changed))},
        [&](const platform::AlsoStep& step) { return records::TakeVisitsStep(attendance_, step); }};
  }
  // The child's family and entries follow in the same change, the entries file held.
  std::optional<records::HeldLedgerFile> accounts;
  // The same test as for the visits, so visits and accounts either both follow the child or both
  // stay with the old name.
  if (VisitsFollowRename(opened.record, changed, others)) {
    auto hold = records::HeldLedgerFile::Hold(dir_);
    if (!hold) return platform::Failure{"nothing was stored: " + hold.message()};
    accounts.emplace(std::move(*hold));
    const auto renamed = ledger::AccountsAfterRename(
        accounts->ledger(), records::NameKey(opened.record), records::NameKey(changed));
    if (!renamed) return platform::Failure{"nothing was stored: " + renamed.message()};
    // Families, entries and setup are each present only when the rename changes them; a file whose
    // part is absent stays out of the change.
    if (renamed->families)
      files.push_back({records::kFamilyFileName, records::FamilyFileBytes(*renamed->families)});
    if (renamed->entries)
      files.push_back({records::kLedgerFileName, accounts->withChildrenOf(*renamed->entries)});
    if (renamed->setup)
      files.push_back({records::kBillingFileName, records::BillingFileBytes(*renamed->setup)});
  }
  if (auto stored = Replace(dir_, files, also); !stored) return stored.failure();
  return Stored(opened.shelf, *index + 1, changed);
}

// Later children move up by one: when key 2 of four is removed, the former keys 3 and 4 become 2
// and 3. Children read before that have to be read again, as their keys now lead to other records
// or past the end.
platform::Outcome<> FolderStore::removeChild(const StoredChild& opened) {
  if (KeptChildFile* kept = this->kept(opened.shelf)) return kept->removeChild(opened);
  auto records = ReadShelf(dir_, opened.shelf);
  if (!records) return records.failure();
  // Change::Edit only selects the message given when the record has changed elsewhere.
  const auto index = StillAsOpened(*records, opened, Change::Edit);
  if (!index) return index.failure();
  records->erase(records->begin() + static_cast<std::ptrdiff_t>(*index));
  return Replace(dir_, {{FileOf(opened.shelf), BytesOf(*records)}});
}

// Reads the archive's file at each call, also when child records are kept.
platform::Outcome<std::vector<records::ChildRecord>> FolderStore::archived() {
  return ReadShelf(dir_, Shelf::Archive);
}

platform::Outcome<std::vector<records::HistoryRecord>> FolderStore::history() {
  return ReadRecords<records::HistoryRecord, records::kHistoryRecordSize>(
      dir_, records::kHistoryFileName);
}

// Appending rewrites the whole file with the entries at its end. When there are no entries and no
// history file, Replace leaves the file unmade.
platform::Outcome<> FolderStore::appendHistory(std::span<const records::HistoryRecord> entries) {
  auto records = history();
  if (!records) return records.failure();
  records->insert(records->end(), entries.begin(), entries.end());
  return Replace(dir_, {{records::kHistoryFileName, BytesOf(*records)}});
}

// A provider record already kept is returned without touching the disk. Otherwise the file is read
// and the outcome, a failure included, is passed to the kept records, whose answer is returned.
// notes() works the same way.
platform::Outcome<records::ProviderRecord> FolderStore::provider() {
  if (kept_ && kept_->provider()) return *kept_->provider();
  auto now = KeptOf<records::ProviderRecord>(dir_, records::kProviderFileName, kProviderKept);
  if (kept_) return kept_->providerRead(now);
  return now;
}

platform::Outcome<> FolderStore::saveProvider(const records::ProviderRecord& record) {
  if (kept_) return kept_->saveProvider(record);
  return SaveKept(dir_, records::kProviderFileName, kProviderKept, record);
}

platform::Outcome<records::NotesRecord> FolderStore::notes() {
  if (kept_ && kept_->notes()) return *kept_->notes();
  auto now = KeptOf<records::NotesRecord>(dir_, records::kNotesFileName, kNotesKept);
  if (kept_) return kept_->notesRead(now);
  return now;
}

platform::Outcome<> FolderStore::saveNotes(const records::NotesRecord& record) {
  if (kept_) return kept_->saveNotes(record);
  return SaveKept(dir_, records::kNotesFileName, kNotesKept, record);
}

// Reads all nine files from one snapshot, so that children, accounts and history belong to the
// same state; reading them one after the other could mix the states before and after a change. The
// first file that fails ends the reading, and no partial contents are returned.
platform::Outcome<StoreContents> FolderStore::contents() {
  // One moment of the folder, read without its lock: a change under way is waited out.
  auto snapshot = platform::FolderSnapshot::Take(dir_);
  if (!snapshot) return snapshot.failure();
  if (snapshot->changeUnderWay()) return platform::Failure{*snapshot->changeUnderWay()};
  auto children = SnapshotRecords<records::ChildRecord, records::kChildRecordSize>(
      *snapshot, records::kChildFileName);
  if (!children) return children.failure();
  auto archived = SnapshotRecords<records::ChildRecord, records::kChildRecordSize>(
      *snapshot, records::kArchiveFileName);
  if (!archived) return archived.failure();
  auto history = SnapshotRecords<records::HistoryRecord, records::kHistoryRecordSize>(
      *snapshot, records::kHistoryFileName);
  if (!history) return history.failure();
  auto providers = SnapshotRecords<records::ProviderRecord, records::ProviderRecord::kSize>(
      *snapshot, records::kProviderFileName);
  if (!providers) return providers.failure();
  auto notes = SnapshotRecords<records::NotesRecord, records::NotesRecord::kSize>(
      *snapshot, records::kNotesFileName);
  if (!notes) return notes.failure();
  auto attendance = SnapshotRecords<records::AttendanceBytes, records::kAttendanceRecordSize>(
      *snapshot, records::kAttendanceFileName);
  if (!attendance) return attendance.failure();
  auto families = SnapshotRecords<records::FamilyBytes, records::kFamilyRecordSize>(
      *snapshot, records::kFamilyFileName);
  if (!families) return families.failure();
  auto entries = SnapshotRecords<records::EntryBytes, records::kEntryRecordSize>(
      *snapshot, records::kLedgerFileName);
  if (!entries) return entries.failure();
  auto billing = SnapshotRecords<records::BillingBytes, records::kBillingRecordSize>(
      *snapshot, records::kBillingFileName);
  if (!billing) return billing.failure();
  // The members are filled by position. Children and archived children have the same type, so
  // swapping those two would compile and exchange the shelves.
  return StoreContents{std::move(*children),  std::move(*archived), std::move(*history),
                       std::move(*providers), std::move(*notes),    std::move(*attendance),
                       std::move(*families),  std::move(*entries),  std::move(*billing)};
}

// Overwrites the folder's records without comparing versions. An existing file whose part of
// `contents` is empty becomes empty, so old records do not survive; a missing archive, history or
// billing file is not created just to be empty.
platform::Outcome<> FolderStore::replaceContents(const StoreContents& contents) {
  return Replace(dir_, {{records::kChildFileName, BytesOf(contents.children)},
                        {records::kProviderFileName, BytesOf(contents.providers)},
                        {records::kNotesFileName, BytesOf(contents.notes)},
                        {records::kArchiveFileName, BytesOf(contents.archived)},
                        {records::kHistoryFileName, BytesOf(contents.history)},
                        {records::kAttendanceFileName, BytesOf(contents.attendance)},
                        {records::kFamilyFileName, BytesOf(contents.families)},
                        {records::kLedgerFileName, BytesOf(contents.entries)},
                        {records::kBillingFileName, BytesOf(contents.billing)}});
}

// Lets `decide` work out a change from the current ledger and stores its entries, children,
// families, setup and history together. The entries file is held before `decide` runs and until
// this method returns, so the decision and the entries appended to the file rest on the same
// ledger.
platform::Outcome<AccountsChanged> FolderStore::changeAccounts(const AccountsDecision& decide) {
  if (kept_) return kept_->changeAccounts(decide, ledger_, [&] { return history(); });
  auto held = records::HeldLedgerFile::Hold(dir_);
  if (!held) return held.failure();
  auto change = decide(held->ledger());
  if (!change) return change.failure();
  AccountsChanged changed;
  if (const auto mixed =
          records::MixedChangeProblem(!change->entries.empty(), change->families, change->setup))
    return platform::Failure{*mixed};
  // A decision that changes nothing ends here, before the child file is read or any file is
  // written.
  if (change->entries.empty() && change->children.empty() && change->history.empty() &&
      change->owed.empty() && !change->families && !change->setup)
    return changed;
  auto roster = ReadShelf(dir_, Shelf::Roster);
  if (!roster) return roster.failure();
  std::vector<std::size_t> places;
  for (const auto& [opened, record] : change->children) {
    if (opened.shelf != Shelf::Roster)
      return platform::Failure{"only a child of the child file takes part in the accounts"};
    // A Balance Owed kept since the child was read is worked out again now.
    StoredChild asOpened = opened;
    // For a key of 0 the subtraction wraps round to the largest size_t, so the test of the key
    // below comes before the roster is indexed.
    const auto at = static_cast<std::size_t>(opened.key) - 1;
    // If only the Balance Owed differs, say 10 when the child was read and 15 now, the version is
    // taken from the present record and the check below passes. Any other difference keeps the old
    // version, and the change is refused.
    if (opened.key >= 1 && at < roster->size() && SameButBalanceOwed((*roster)[at], opened.record))
      asOpened.version = Digest((*roster)[at]);
    const auto index = StillAsOpened(*roster, asOpened, Change::Invoice);
    if (!index) return index.failure();
    places.push_back(*index);
  }
  // Runs after all children have passed the check; places[k] is the index of children[k].
  for (std::size_t k = 0; k < places.size(); ++k) {
    (*roster)[places[k]] = change->children[k].second;
    changed.children.push_back(Stored(Shelf::Roster, places[k] + 1, change->children[k].second));
  }
  // Comes after the replacement of whole records, so these amounts win over the balance in a
  // record set above. Each child of that name is visited, and those for which SetBalanceOwed
  // returns true are reported. A child altered in both loops is listed twice, the later time as it
  // is stored.
  for (const auto& [name, amount] : change->owed) {
    for (std::size_t k = 0; k < roster->size(); ++k) {
      if (records::NameKey((*roster)[k]) == name && SetBalanceOwed((*roster)[k], amount))
        changed.children.push_back(Stored(Shelf::Roster, k + 1, (*roster)[k]));
    }
  }
  // The child file is part of each change stored here, even one that only adds entries.
  NewFiles files{{records::kChildFileName, BytesOf(*roster)}};
  if (!change->entries.empty())
    files.push_back({records::kLedgerFileName, held->withAppended(change->entries)});
  // The families given replace the whole file. An empty list therefore empties it, while an absent
  // one leaves it alone.
  if (change->families) {
    Bytes bytes;
    for (const ledger::Family& family : *change->families) {
      const records::FamilyBytes record = records::FamilyRecordOf(family);
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    files.push_back({records::kFamilyFileName, std::move(bytes)});
  }
  if (change->setup)
    files.push_back(
        {records::kBillingFileName, BytesOf(records::BillingRecordsOf(*change->setup))});
  if (!change->history.empty()) {
    auto history = this->history();
    // Nothing has been written yet, so giving up here loses the whole change and not a part of it.
    if (!history) return history.failure();
    history->insert(history->end(), change->history.begin(), change->history.end());
    files.push_back({records::kHistoryFileName, BytesOf(*history)});
  }
  if (auto stored = Replace(dir_, files); !stored) return stored.failure();
  // Moved out only now, because withAppended needed the entries above and they count as changed
  // only once they are stored.
  changed.entries = std::move(change->entries);
  return changed;
}

}  // namespace store
