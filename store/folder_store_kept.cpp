#include "store/folder_store_kept.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "ledger/family_change.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "records/child_names.h"
#include "records/data_files.h"
#include "records/held_ledger_file.h"
#include "records/ledger_record.h"
#include "records/payment_history.h"
#include "records/visits_journal_step.h"
#include "store/folder_store_files.h"
#include "store/owed_balance.h"
#include "store/store_messages.h"

namespace store {

namespace {

std::vector<std::uint8_t> HistoryBytes(const std::vector<records::HistoryRecord>& history) {
  std::vector<std::uint8_t> bytes;
  for (const records::HistoryRecord& entry : history)
    bytes.insert(bytes.end(), entry.bytes().begin(), entry.bytes().end());
  return bytes;
}

// Replaces the record `which` names (in a file without records, the first) and keeps every
// other byte of the file as it was, a record cut short at its end too; the file stays open
// on the new contents. When the file could not be read or replaced it is left as it was.
platform::Outcome<> SaveRecordInPlace(platform::TypedFile& file, KeptRecord which,
                                      std::span<const std::uint8_t> record) {
  std::string was;
  const platform::OpenedFile in = platform::OpenPlainFile(file.path());
  if (in.state == platform::OpenedFile::NotPlain || in.state == platform::OpenedFile::TooLarge)
    return platform::Failure{file.name() + " " + in.problem()};
  if (!(in.state == platform::OpenedFile::CannotOpen && in.error == ENOENT)) {
    const int e =
        in.state == platform::OpenedFile::Opened ? platform::ReadToEnd(in.fd, was) : in.error;
    if (e != 0) return platform::Failure{file.name() + " could not be read: " + std::strerror(e)};
  }
  const std::size_t size = file.recordSize();
  const std::size_t records = was.size() / size;
  const std::size_t at = which == KeptRecord::Last && records > 0 ? (records - 1) * size : 0;
  const std::span<const std::uint8_t> kept(reinterpret_cast<const std::uint8_t*>(was.data()),
                                           was.size());
  std::vector<std::span<const std::uint8_t>> contents{kept.first(at), record};
  if (kept.size() > at + size) contents.push_back(kept.subspan(at + size));
  const auto replaced = file.replaceContents(contents, records::kFolderPrograms.staged.saved);
  if (!replaced) return replaced.failure();
  return {};
}

// Ends the run with a run-time error naming the archive or the history when it is there but
// is not a plain file: a FIFO that would be waited on when a name is stored, say.
void RefuseKeptFilesNotPlain(const platform::DosFolderListing& folder) {
  for (const char* name : {records::kArchiveFileName, records::kHistoryFileName}) {
    const auto path = folder.find(name);
    if (path && platform::OpenPlainFile(*path).state == platform::OpenedFile::NotPlain)
      throw platform::RunError(platform::err::AccessDenied,
                               "opening " + platform::DosShortName(name));
  }
}

// Reads `size` bytes at `offset` of the file, as many calls as it takes: the bytes read, or
// -1 with errno.
ssize_t ReadAt(int fd, std::uint8_t* data, std::size_t size, off_t offset) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, data + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

std::string Refused(const std::string& why) {
  return "The child could not be renamed: " + why + ". Nothing was changed.";
}

}  // namespace

KeptChildFile::KeptChildFile(std::filesystem::path dir, records::AttendanceFile& visits,
                             platform::ChangeSteps steps)
    : dir_(dir),
      visits_(visits),
      steps_(std::move(steps)),
      file_(dir, errors_),
      reader_(dir, records::kChildFileName, records::kChildRecordSize, errors_),
      providerFile_(dir, records::kProviderFileName, records::ProviderRecord::kSize, errors_),
      notesFile_(dir, records::kNotesFileName, records::NotesRecord::kSize, errors_) {}

void KeptChildFile::open(const platform::DosFolderListing& folder) {
  // The notes: record 0 when the file holds data; a failure stays pending until the child
  // file's step checks it.
  notes_.emplace();
  if (!folder.find(records::kNotesFileName)) {
    notesFile_.rewrite(folder);
  } else {
    notesFile_.reset(folder);
    if (!notesFile_.atEnd()) notesFile_.read(notes_->bytes());
  }
  errors_.check();
  toLoad_ = file_.exists(folder);
  if (toLoad_) {
    file_.openChecked(folder);
    reader_.reset(folder);
    errors_.check();
  } else {
    file_.createChecked(folder);
  }
  // The provider: every record in turn, so the last one stays.
  provider_.emplace();
  if (!folder.find(records::kProviderFileName)) {
    providerFile_.rewrite(folder);
    errors_.check();
  } else {
    providerFile_.reset(folder);
    errors_.check();
    while (!providerFile_.atEnd()) {
      providerFile_.read(provider_->bytes());
      errors_.check();
    }
  }
  RefuseKeptFilesNotPlain(folder);
  // The attendance file is made empty when missing; when that fails, the first sign-in
  // says why.
  (void)visits_.createWhenMissing();
  opened_ = true;
  office_ = true;
}

void KeptChildFile::finishOpening() {
  // The children are read by the keeper's first reading, right after: a failure then ends
  // the run with BRELO's error number, as a failure here would.
  checkedReading_ = std::exchange(toLoad_, false);
  if (!checkedReading_) {
    nodes_.clear();
    byKey_.clear();
    inFile_ = 0;
    ++reading_;
    read_ = true;
  }
}

void KeptChildFile::close() {
  if (!opened_) return;
  if (reader_.isOpen()) reader_.close();
  file_.closeChecked();
  providerFile_.close();
  notesFile_.close();
  errors_.check();
}

void KeptChildFile::stampSaved() {
  const auto folder = platform::DosFolderListing::Read(dir_);
  const auto found = folder ? folder->find(records::kChildFileProbe) : std::nullopt;
  stamp_ = found ? platform::StampOf(*found) : std::nullopt;
}

platform::Outcome<> KeptChildFile::finishWaiting() {
  if (!office_ || !read_) return {};
  std::error_code error;
  if (!std::filesystem::exists(dir_ / platform::kJournalFileName, error)) return {};
  auto whole = wholeRoster();
  if (!whole) return whole.failure();
  holdAll(*whole);
  if (auto finished = file_.finishWaitingChange(); !finished) return finished;
  stampSaved();
  return {};
}

platform::Outcome<bool> KeptChildFile::toRead(std::optional<platform::FileStamp>& stamp) const {
  // The office copy holds the folder alone: its file holds what it knows.
  if (opened_) return checkedReading_ || !read_;
  // Another program replaces the file whole, so each reading sees one saved state, and a
  // file of the same stamp as the one read last holds what was read.
  const auto folder = platform::DosFolderListing::Read(dir_);
  const auto found = folder ? folder->find(records::kChildFileProbe) : std::nullopt;
  // Taken before the reading: a file replaced meanwhile is read again next time.
  stamp = found ? platform::StampOf(*found) : std::nullopt;
  return checkedReading_ || !read_ || !(stamp && stamp == stamp_);
}

platform::Outcome<> KeptChildFile::readWhenReplaced() {
  if (auto finished = finishWaiting(); !finished) return finished;
  std::optional<platform::FileStamp> stamp;
  const auto due = toRead(stamp);
  if (!due) return due.failure();
  if (!*due) return {};
  if (auto read = readThrough(nullptr); !read) return read;
  if (!opened_) stamp_ = stamp;
  return {};
}

platform::Outcome<> KeptChildFile::readThrough(const ChildTaker* take) {
  const bool checked = std::exchange(checkedReading_, false);
  const std::string shown = platform::DosShortName(records::kChildFileName);
  std::uint64_t size = 0;
  platform::OpenedFile plain;
  if (checked) {
    size = reader_.byteSize();
    // Too large to load: the run ends, the file left as it was.
    if (!platform::FitsInMemory(size))
      errors_.fail(platform::err::NotEnoughMemory, "loading " + shown);
    reader_.seek(0);
    errors_.check();
  } else {
    const auto folder = platform::DosFolderListing::Read(dir_);
    if (!folder) return platform::Failure{shown + " cannot be looked for: " + folder.message()};
    if (const auto path = folder->find(records::kChildFileProbe)) {
      plain = platform::OpenPlainFile(*path);
      if (plain.state == platform::OpenedFile::NotPlain ||
          plain.state == platform::OpenedFile::TooLarge)
        return platform::Failure{shown + " " + plain.problem()};
      if (plain.state != platform::OpenedFile::Opened)
        return platform::Failure{shown + " could not be read: " + std::strerror(plain.error)};
      struct stat status {};
      if (::fstat(plain.fd.get(), &status) != 0)
        return platform::Failure{shown + " could not be read: " + std::strerror(errno)};
      size = static_cast<std::uint64_t>(status.st_size);
      if (size % records::kChildRecordSize != 0) {
        return platform::Failure{shown + " is damaged: it is not a whole number of " +
                                 std::to_string(records::kChildRecordSize) +
                                 "-byte records (run \"xfer4 check\" there)"};
      }
    }
  }
  const std::uint64_t count = size / records::kChildRecordSize;
  std::vector<std::unique_ptr<Child>> nodes;
  nodes.reserve(count);
  constexpr std::uint64_t kBatch = 256;
  static_assert(sizeof(records::ChildRecord) == records::kChildRecordSize);
  std::vector<records::ChildRecord> batch(static_cast<std::size_t>(std::min(count, kBatch)));
  for (std::uint64_t done = 0; done < count;) {
    const auto n = static_cast<std::size_t>(std::min(count - done, kBatch));
    const std::span<std::uint8_t> bytes(batch.front().bytes().data(),
                                        n * records::kChildRecordSize);
    if (checked) {
      reader_.read(bytes);
      errors_.check();
    } else {
      const auto offset = static_cast<off_t>(done * records::kChildRecordSize);
      const ssize_t got = ReadAt(plain.fd.get(), bytes.data(), bytes.size(), offset);
      if (got != static_cast<ssize_t>(bytes.size()))
        return platform::Failure{shown +
                                 " could not be read: " + std::strerror(got < 0 ? errno : EIO)};
    }
    for (std::size_t k = 0; k < n; ++k) {
      auto child = std::make_unique<Child>();
      std::copy_n(batch[k].bytes().begin(), kHead, child->head.begin());
      child->key = nextKey_++;
      child->at = done + k;
      if (take != nullptr) (*take)(true, StoredOf(*child, batch[k]));
      nodes.push_back(std::move(child));
    }
    done += n;
  }
  // A record cut short at the end is read on its own, so that it fails as a short read.
  if (checked && size % records::kChildRecordSize != 0) {
    records::ChildRecord partial(records::ChildRecord::Unfilled{});
    reader_.read(partial.bytes());
    errors_.check();
  }
  // The office's saves go through the child file's own descriptor.
  if (checked) {
    reader_.close();
    errors_.check();
  }
  nodes_ = std::move(nodes);
  byKey_.clear();
  for (const auto& child : nodes_) byKey_[child->key] = child.get();
  inFile_ = count;
  sort();
  ++reading_;
  read_ = true;
  return {};
}

void KeptChildFile::sort() {
  std::vector<const std::uint8_t*> heads;
  heads.reserve(nodes_.size());
  std::unordered_map<const std::uint8_t*, std::unique_ptr<Child>> byHead;
  byHead.reserve(nodes_.size());
  for (auto& child : nodes_) {
    heads.push_back(child->head.data());
    byHead.emplace(child->head.data(), std::move(child));
  }
  // The roster's own sort, on the names alone: equal names land as they do in the roster.
  records::SortNodesByName(heads, true);
  for (std::size_t k = 0; k < heads.size(); ++k) nodes_[k] = std::move(byHead.at(heads[k]));
}

platform::Outcome<records::ChildRecord> KeptChildFile::recordOf(const Child& child) const {
  if (child.changed) return *child.changed;
  const std::string shown = platform::DosShortName(records::kChildFileName);
  const auto folder = platform::DosFolderListing::Read(dir_);
  if (!folder) return platform::Failure{shown + " cannot be looked for: " + folder.message()};
  const auto path = folder->find(records::kChildFileProbe);
  if (!path) return platform::Failure{shown + " could not be read: " + std::strerror(ENOENT)};
  const platform::OpenedFile file = platform::OpenPlainFile(*path);
  if (file.state != platform::OpenedFile::Opened)
    return platform::Failure{shown + " " + file.problem()};
  records::ChildRecord record(records::ChildRecord::Unfilled{});
  const ssize_t got = ReadAt(file.fd.get(), record.bytes().data(), records::kChildRecordSize,
                             static_cast<off_t>(child.at * records::kChildRecordSize));
  if (got != static_cast<ssize_t>(records::kChildRecordSize))
    return platform::Failure{shown + " could not be read: " + std::strerror(got < 0 ? errno : EIO)};
  return record;
}

platform::Outcome<records::Roster> KeptChildFile::wholeRoster() const {
  records::Roster whole;
  std::span<records::ChildRecord> file;
  if (inFile_ > 0) {
    const std::string shown = platform::DosShortName(records::kChildFileName);
    const auto folder = platform::DosFolderListing::Read(dir_);
    if (!folder) return platform::Failure{shown + " cannot be looked for: " + folder.message()};
    const auto path = folder->find(records::kChildFileProbe);
    if (!path) return platform::Failure{shown + " could not be read: " + std::strerror(ENOENT)};
    const platform::OpenedFile in = platform::OpenPlainFile(*path);
    if (in.state != platform::OpenedFile::Opened)
      return platform::Failure{shown + " " + in.problem()};
    try {
      file = whole.newLoadBlock(inFile_);
    } catch (const std::bad_alloc&) {
      return platform::Failure{"There is not enough memory to save the child file."};
    }
    const std::size_t bytes = file.size() * records::kChildRecordSize;
    const ssize_t got = ReadAt(in.fd.get(), file.front().bytes().data(), bytes, 0);
    if (got != static_cast<ssize_t>(bytes))
      return platform::Failure{shown +
                               " could not be read: " + std::strerror(got < 0 ? errno : EIO)};
  }
  for (const auto& child : nodes_) {
    if (whole.addLoaded(child->changed ? *child->changed : file[child->at]) != 0)
      return platform::Failure{"There is not enough memory to save the child file."};
  }
  return whole;
}

void KeptChildFile::holdAll(const records::Roster& whole) {
  for (std::size_t k = 0; k < nodes_.size(); ++k)
    if (!nodes_[k]->changed)
      nodes_[k]->changed =
          std::make_unique<records::ChildRecord>(whole.at(static_cast<std::uint32_t>(k + 1)));
}

void KeptChildFile::inFileInOrder() {
  for (std::size_t k = 0; k < nodes_.size(); ++k) {
    nodes_[k]->at = k;
    nodes_[k]->changed.reset();
  }
  inFile_ = nodes_.size();
}

StoredChild KeptChildFile::StoredOf(const Child& child, const records::ChildRecord& record) {
  return {Shelf::Roster, child.key, child.version, record};
}

platform::Outcome<ShelfChanges> KeptChildFile::changes(const std::string& since,
                                                       const ChildTaker& take) {
  if (auto finished = finishWaiting(); !finished) return finished.failure();
  std::optional<platform::FileStamp> stamp;
  const auto due = toRead(stamp);
  if (!due) return due.failure();
  if (*due) {
    // Read through, each record handed over as it is read.
    if (auto read = readThrough(&take); !read) return read.failure();
    if (!opened_) stamp_ = stamp;
    return ShelfChanges{{}, {}, true, "kept " + std::to_string(reading_)};
  }
  const std::string mark = "kept " + std::to_string(reading_);
  if (since == mark) return ShelfChanges{{}, {}, false, mark};
  auto whole = wholeRoster();
  if (!whole) return whole.failure();
  for (std::size_t k = 0; k < nodes_.size(); ++k)
    take(true, StoredOf(*nodes_[k], whole->at(static_cast<std::uint32_t>(k + 1))));
  return ShelfChanges{{}, {}, true, mark};
}

platform::Outcome<std::vector<StoredChild>> KeptChildFile::children(
    std::span<const std::int64_t> keys) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  std::vector<StoredChild> found;
  for (const auto& child : nodes_) {
    if (std::find(keys.begin(), keys.end(), child->key) == keys.end()) continue;
    auto record = recordOf(*child);
    if (!record) return record.failure();
    found.push_back(StoredOf(*child, *record));
  }
  return found;
}

platform::Outcome<std::size_t> KeptChildFile::placeAsOpened(const StoredChild& opened,
                                                            Change change) const {
  const auto known = byKey_.find(opened.key);
  if (opened.shelf != Shelf::Roster || known == byKey_.end())
    return platform::Failure{RemovedElsewhereMessage()};
  if (known->second->version != opened.version)
    return platform::Failure{ChangedElsewhereMessage(change)};
  for (std::size_t k = 0; k < nodes_.size(); ++k)
    if (nodes_[k].get() == known->second) return k;
  return platform::Failure{RemovedElsewhereMessage()};
}

void KeptChildFile::changed(std::size_t place, const records::ChildRecord& record) {
  Child& child = *nodes_[place];
  child.changed = std::make_unique<records::ChildRecord>(record);
  std::copy_n(record.bytes().begin(), kHead, child.head.begin());
  ++child.version;
}

void KeptChildFile::restored(std::size_t place, const records::ChildRecord& was) {
  changed(place, was);
  nodes_[place]->version -= 2;
}

void KeptChildFile::save() {
  office_ = true;
  // A change left waiting is finished first, its records held: the places in the file are
  // then those of the file as it stands.
  if (auto finished = finishWaiting(); !finished) {
    unsaved_ = platform::Failure{"The child file could not be saved: " + finished.message() +
                                 " Your previous file is unchanged."};
    return;
  }
  auto whole = wholeRoster();
  if (!whole) {
    unsaved_ = platform::Failure{"The child file could not be saved: " + whole.message() +
                                 ". Your previous file is unchanged."};
    return;
  }
  const auto saved = file_.saveRoster(*whole, current_);
  stampSaved();
  if (!saved) {
    unsaved_ = saved.failure();
    return;
  }
  inFileInOrder();
  unsaved_.reset();
  if (saved->unconfirmed) note_ = StoreNote{saved->unconfirmed->message, true};
}

platform::Outcome<StoredChild> KeptChildFile::addChild(const records::ChildRecord& record) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  // After the last child, so that the sort alone decides where it goes.
  auto child = std::make_unique<Child>();
  std::copy_n(record.bytes().begin(), kHead, child->head.begin());
  child->key = nextKey_++;
  child->changed = std::make_unique<records::ChildRecord>(record);
  Child& added = *child;
  byKey_[added.key] = &added;
  nodes_.push_back(std::move(child));
  sort();
  save();
  return StoredOf(added, record);
}

platform::Outcome<StoredChild> KeptChildFile::saveChild(const StoredChild& opened,
                                                        const records::ChildRecord& record,
                                                        Change change) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  const auto place = placeAsOpened(opened, change);
  if (!place) return place.failure();
  changed(*place, record);
  const Child& child = *nodes_[*place];
  save();
  return StoredOf(child, record);
}

platform::Outcome<StoredChild> KeptChildFile::renameChild(const StoredChild& opened,
                                                          const records::ChildRecord& child,
                                                          const ArchiveReading& readArchive,
                                                          const HistoryReading& readHistory) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  const auto place = placeAsOpened(opened, Change::Edit);
  if (!place) return place.failure();
  const auto previous = recordOf(*nodes_[*place]);
  if (!previous) return platform::Failure{Refused(previous.message())};
  const std::string oldKey = records::NameKey(*previous);
  const std::string newKey = records::NameKey(child);
  const auto history = readHistory();
  if (!history) return platform::Failure{Refused(history.message())};
  std::vector<records::HistoryRecord> renamedHistory = *history;
  const bool historyMoves = records::RenameHistory(renamedHistory, oldKey, child) != 0;
  const auto folder = platform::DosFolderListing::Read(dir_);
  if (!folder) return platform::Failure{Refused(folder.message())};
  const auto archived = readArchive();
  if (!archived) return platform::Failure{Refused(archived.message())};
  // Another child of the roster or the archive keeping the old name keeps its entries and
  // visits, which cannot be told apart: only the child file changes.
  bool keptByAnother = std::any_of(archived->begin(), archived->end(), [&](const auto& other) {
    return records::NameKey(other) == oldKey;
  });
  for (std::size_t k = 0; k < nodes_.size() && !keptByAnother; ++k)
    keptByAnother =
        k != *place && records::StoredText(nodes_[k]->head, records::child::childName) == oldKey;
  const Child& renamed = *nodes_[*place];
  if (keptByAnother) {
    changed(*place, child);
    save();
    return StoredOf(renamed, child);
  }

  // The visits are renamed in the same change, under a hold of the attendance file that
  // keeps the door from signing the child in under the old name meanwhile.
  const auto held = visits_.hold();
  if (!held) return platform::Failure{Refused(held.message())};
  std::vector<platform::FileChange> others;
  if (historyMoves)
    others.push_back({folder->path(records::kHistoryFileName), HistoryBytes(renamedHistory)});
  // The child's family and entries follow too, the entries file held meanwhile as an
  // invoice holds it: no entry is appended under the old name in between.
  const auto accounts = records::HeldLedgerFile::Hold(dir_);
  if (!accounts) return platform::Failure{Refused(accounts.message())};
  const auto renamedAccounts = ledger::AccountsAfterRename(accounts->ledger(), oldKey, newKey);
  if (!renamedAccounts) return platform::Failure{Refused(renamedAccounts.message())};
  if (renamedAccounts->families)
    others.push_back({folder->path(records::kFamilyFileName),
                      records::FamilyFileBytes(*renamedAccounts->families)});
  if (renamedAccounts->entries)
    others.push_back({accounts->path(), accounts->withChildrenOf(*renamedAccounts->entries)});
  if (renamedAccounts->setup)
    others.push_back({folder->path(records::kBillingFileName),
                      records::BillingFileBytes(*renamedAccounts->setup)});
  const platform::AlsoSteps also{
      {records::VisitsRenameStep(oldKey, newKey)},
      [&](const platform::AlsoStep& step) { return records::TakeVisitsStep(visits_, step); }};
  changed(*place, child);
  auto whole = wholeRoster();
  if (!whole) {
    restored(*place, *previous);
    return platform::Failure{Refused(whole.message())};
  }
  office_ = true;
  const auto change = file_.saveRosterTogether(*whole, current_, std::move(others), steps_, also);
  stampSaved();
  if (change.state == platform::ChangeOutcome::Unchanged) {
    restored(*place, *previous);
    return platform::Failure{Refused(change.problem)};
  }
  unsaved_.reset();
  const bool done = change.state == platform::ChangeOutcome::Done;
  // A change left waiting puts its files in place later: until then they are held here.
  if (done)
    inFileInOrder();
  else
    holdAll(*whole);
  if (!change.problem.empty()) {
    note_ = StoreNote{
        (done ? "The child was renamed, but " : "The rename of the child is not finished: ") +
            change.problem + ".",
        done};
  }
  return StoredOf(renamed, child);
}

platform::Outcome<> KeptChildFile::removeChild(const StoredChild& opened) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  const auto place = placeAsOpened(opened, Change::Edit);
  if (!place) return place.failure();
  // The file's records are held first: the places of the others change with the save.
  auto whole = wholeRoster();
  if (!whole) return whole.failure();
  holdAll(*whole);
  byKey_.erase(nodes_[*place]->key);
  nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(*place));
  save();
  if (unsaved_) return *unsaved_;
  return {};
}

platform::Outcome<> KeptChildFile::saveAgain() {
  if (!unsaved_) return {};
  save();
  if (unsaved_) return *unsaved_;
  return {};
}

void KeptChildFile::giveUpUnsaved() {
  unsaved_.reset();
  // Read again from the file at the next reading, without the change.
  read_ = false;
}

records::ProviderRecord KeptChildFile::providerRead(
    const platform::Outcome<records::ProviderRecord>& now) {
  if (now) providerRead_ = *now;
  return providerRead_;
}

records::NotesRecord KeptChildFile::notesRead(const platform::Outcome<records::NotesRecord>& now) {
  if (now) notesRead_ = *now;
  return notesRead_;
}

platform::Outcome<> KeptChildFile::saveProvider(const records::ProviderRecord& record) {
  if (auto saved = SaveRecordInPlace(providerFile_, kProviderKept, record.bytes()); !saved)
    return saved;
  if (provider_) provider_ = record;
  return {};
}

platform::Outcome<> KeptChildFile::saveNotes(const records::NotesRecord& record) {
  if (auto saved = SaveRecordInPlace(notesFile_, kNotesKept, record.bytes()); !saved) return saved;
  if (notes_) notes_ = record;
  return {};
}

// A change that touches the children only by their Balance Owed (a payment, a reversal, the
// families) is appended through the ledger's seam and the child file saved after it; one
// with a payment slot or the payment history (an invoice) replaces the child file, the
// entries file and the history together through the folder's change journal while the
// entries file is locked.
platform::Outcome<AccountsChanged> KeptChildFile::changeAccounts(
    const AccountsDecision& decide, records::LedgerStore& ledger,
    const HistoryReading& readHistory) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  bool whole = false;
  std::vector<std::pair<std::string, ledger::Money>> owed;
  auto made =
      ledger.change([&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        auto change = decide(now);
        if (!change) return change.failure();
        if (!change->children.empty() || !change->history.empty()) {
          // Not made here: decided again and made whole below.
          whole = true;
          return platform::Failure{"made whole through the change journal"};
        }
        owed = std::move(change->owed);
        return records::LedgerChange{std::move(change->entries), std::move(change->families),
                                     std::move(change->setup)};
      });
  if (whole) return changeTogether(decide, readHistory);
  if (!made) return made.failure();
  AccountsChanged done{std::move(*made), {}};
  // A save that fails is told and offered again before the next change, as every save of
  // the child file is: the entries are kept, and so is the Balance Owed in memory meanwhile.
  if (auto owing = owedSet(owed, nullptr); !owing)
    return owing.failure();
  else
    done.children = std::move(*owing);
  if (!done.children.empty()) save();
  return done;
}

platform::Outcome<std::vector<StoredChild>> KeptChildFile::owedSet(
    const std::vector<std::pair<std::string, ledger::Money>>& owed,
    std::vector<std::pair<std::size_t, records::ChildRecord>>* before) {
  std::vector<StoredChild> set;
  for (const auto& [name, amount] : owed) {
    for (std::size_t k = 0; k < nodes_.size(); ++k) {
      if (records::StoredText(nodes_[k]->head, records::child::childName) != name) continue;
      auto record = recordOf(*nodes_[k]);
      if (!record) return record.failure();
      records::ChildRecord child = *record;
      if (!SetBalanceOwed(child, amount)) continue;
      if (before != nullptr) before->emplace_back(k, *record);
      changed(k, child);
      set.push_back(StoredOf(*nodes_[k], child));
    }
  }
  return set;
}

platform::Outcome<AccountsChanged> KeptChildFile::changeTogether(
    const AccountsDecision& decide, const HistoryReading& readHistory) {
  auto held = records::HeldLedgerFile::Hold(dir_);
  if (!held) return held.failure();
  auto change = decide(held->ledger());
  if (!change) return change.failure();
  if (const auto mixed =
          records::MixedChangeProblem(!change->entries.empty(), change->families, change->setup))
    return platform::Failure{*mixed};
  auto folder = platform::DosFolderListing::Read(dir_);
  if (!folder) return folder.failure();
  std::vector<platform::FileChange> others;
  if (!change->entries.empty())
    others.push_back({held->path(), held->withAppended(change->entries)});
  if (change->families)
    others.push_back(
        {folder->path(records::kFamilyFileName), records::FamilyFileBytes(*change->families)});
  if (change->setup)
    others.push_back(
        {folder->path(records::kBillingFileName), records::BillingFileBytes(*change->setup)});
  if (!change->history.empty()) {
    const auto history = readHistory();
    if (!history) return history.failure();
    std::vector<records::HistoryRecord> all = *history;
    all.insert(all.end(), change->history.begin(), change->history.end());
    others.push_back({folder->path(records::kHistoryFileName), HistoryBytes(all)});
  }
  // The children take their change; they go back when the change is not made.
  std::vector<std::pair<std::size_t, records::ChildRecord>> before;
  const auto putBack = [&] {
    for (auto k = before.rbegin(); k != before.rend(); ++k) restored(k->first, k->second);
  };
  AccountsChanged done{{}, {}};
  for (const auto& [opened, child] : change->children) {
    const auto place = placeAsOpened(opened, Change::Invoice);
    auto was = place ? recordOf(*nodes_[*place])
                     : platform::Outcome<records::ChildRecord>(place.failure());
    if (!was) {
      putBack();
      return was.failure();
    }
    before.emplace_back(*place, *was);
    changed(*place, child);
    done.children.push_back(StoredOf(*nodes_[*place], child));
  }
  auto owing = owedSet(change->owed, &before);
  if (!owing) {
    putBack();
    return owing.failure();
  }
  done.children.insert(done.children.end(), owing->begin(), owing->end());
  auto whole = wholeRoster();
  if (!whole) {
    putBack();
    return platform::Failure{"Nothing was stored: " + whole.message()};
  }
  office_ = true;
  const platform::ChangeOutcome outcome =
      file_.saveRosterTogether(*whole, current_, std::move(others), steps_);
  stampSaved();
  if (outcome.state == platform::ChangeOutcome::Unchanged) {
    putBack();
    return platform::Failure{"Nothing was stored: " + outcome.problem};
  }
  unsaved_.reset();
  if (outcome.state == platform::ChangeOutcome::Done) {
    inFileInOrder();
  } else {
    holdAll(*whole);
    note_ = StoreNote{"The change is decided but not finished: " + outcome.problem +
                          ". The next start of BRELO finishes it.",
                      true};
  }
  done.entries = std::move(change->entries);
  return done;
}

}  // namespace store
