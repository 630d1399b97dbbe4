#include "store/folder_store_kept.h"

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
  if (toLoad_)
    file_.openChecked(folder);
  else
    file_.createChecked(folder);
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
  if (!std::exchange(toLoad_, false)) {
    knowAll();
    return;
  }
  file_.loadRoster(roster_, current_);
  errors_.check();
  knowAll();
}

void KeptChildFile::close() {
  if (!opened_) return;
  file_.closeChecked();
  providerFile_.close();
  notesFile_.close();
  errors_.check();
}

void KeptChildFile::knowAll() {
  versions_.clear();
  byKey_.clear();
  for (std::uint32_t node = 1; node <= roster_.count(); ++node) {
    const records::ChildRecord* record = &roster_.at(node);
    versions_[record] = {nextKey_, 1};
    byKey_[nextKey_++] = record;
  }
  ++reading_;
  read_ = true;
  stampSaved();
}

void KeptChildFile::stampSaved() {
  const auto folder = platform::DosFolderListing::Read(dir_);
  const auto found = folder ? folder->find(records::kChildFileProbe) : std::nullopt;
  stamp_ = found ? platform::StampOf(*found) : std::nullopt;
}

platform::Outcome<> KeptChildFile::readWhenReplaced() {
  // A change of several files that waits (a step of it failed once it was decided) is
  // finished first, so that no command sees a child renamed without its visits.
  if (office_) {
    std::error_code error;
    const bool waiting = std::filesystem::exists(dir_ / platform::kJournalFileName, error);
    if (auto finished = file_.finishWaitingChange(); !finished) return finished;
    // The office's records are what its file holds, whatever the change put there.
    if (waiting) stampSaved();
  }
  if (opened_) {
    if (!read_) finishOpening();
    return {};
  }
  // Another program replaces the file whole, so each reading sees one saved state, and a
  // file of the same stamp as the one read last holds what the roster holds.
  const auto folder = platform::DosFolderListing::Read(dir_);
  const auto found = folder ? folder->find(records::kChildFileProbe) : std::nullopt;
  // Taken before the reading: a file replaced meanwhile is read again next time.
  const auto stamp = found ? platform::StampOf(*found) : std::nullopt;
  if (read_ && stamp && stamp == stamp_) return {};
  auto bytes = RecordFileBytes(dir_, records::kChildFileProbe, records::kChildRecordSize);
  if (!bytes) return bytes.failure();
  records::Roster roster;
  const std::span<records::ChildRecord> block =
      roster.newLoadBlock(bytes->size() / records::kChildRecordSize);
  for (std::size_t i = 0; i < block.size(); ++i) {
    std::memcpy(block[i].bytes().data(), bytes->data() + i * records::kChildRecordSize,
                records::kChildRecordSize);
    roster.addLoaded(block[i]);
  }
  bytes->clear();
  roster.sort(records::Roster::kNameKey, true);
  roster_ = std::move(roster);
  knowAll();
  stamp_ = stamp;
  return {};
}

StoredChild KeptChildFile::storedOf(const records::ChildRecord& record) const {
  const Version& version = versions_.at(&record);
  return {Shelf::Roster, version.key, version.version, record};
}

platform::Outcome<ShelfChanges> KeptChildFile::changes(const std::string& since,
                                                       const ChildTaker& take) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  const std::string mark = "kept " + std::to_string(reading_);
  if (since == mark) return ShelfChanges{{}, {}, false, mark};
  for (std::uint32_t node = 1; node <= roster_.count(); ++node) take(true, storedOf(record(node)));
  return ShelfChanges{{}, {}, true, mark};
}

platform::Outcome<std::vector<StoredChild>> KeptChildFile::children(
    std::span<const std::int64_t> keys) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  std::vector<StoredChild> found;
  for (std::uint32_t node = 1; node <= roster_.count(); ++node) {
    const StoredChild child = storedOf(record(node));
    if (std::find(keys.begin(), keys.end(), child.key) != keys.end()) found.push_back(child);
  }
  return found;
}

platform::Outcome<std::uint32_t> KeptChildFile::nodeAsOpened(const StoredChild& opened,
                                                             Change change) const {
  const auto known = byKey_.find(opened.key);
  if (opened.shelf != Shelf::Roster || known == byKey_.end())
    return platform::Failure{RemovedElsewhereMessage()};
  if (versions_.at(known->second).version != opened.version)
    return platform::Failure{ChangedElsewhereMessage(change)};
  for (std::uint32_t node = 1; node <= roster_.count(); ++node)
    if (&record(node) == known->second) return node;
  return platform::Failure{RemovedElsewhereMessage()};
}

void KeptChildFile::changed(std::uint32_t node, const records::ChildRecord& changed) {
  roster_.replaceRecord(node, changed);
  ++versions_.at(&record(node)).version;
}

void KeptChildFile::restored(std::uint32_t node, const records::ChildRecord& was) {
  roster_.replaceRecord(node, was);
  --versions_.at(&record(node)).version;
}

void KeptChildFile::save() {
  office_ = true;
  const auto saved = file_.saveRoster(roster_, current_);
  stampSaved();
  if (!saved) {
    unsaved_ = saved.failure();
    return;
  }
  unsaved_.reset();
  if (saved->unconfirmed) note_ = StoreNote{saved->unconfirmed->message, true};
}

platform::Outcome<StoredChild> KeptChildFile::addChild(const records::ChildRecord& child) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  // After the last child, so that the sort alone decides where it goes.
  roster_.goTo(roster_.count());
  if (roster_.addRecord(child) != 0) return platform::Failure{"There is no memory for the child."};
  const records::ChildRecord* added = &roster_.at(roster_.currentNode());
  versions_[added] = {nextKey_, 1};
  byKey_[nextKey_++] = added;
  roster_.sort(records::Roster::kNameKey, true);
  save();
  return storedOf(*added);
}

platform::Outcome<StoredChild> KeptChildFile::saveChild(const StoredChild& opened,
                                                        const records::ChildRecord& child,
                                                        Change change) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  const auto node = nodeAsOpened(opened, change);
  if (!node) return node.failure();
  changed(*node, child);
  save();
  return storedOf(record(*node));
}

platform::Outcome<StoredChild> KeptChildFile::renameChild(const StoredChild& opened,
                                                          const records::ChildRecord& child,
                                                          const ArchiveReading& readArchive,
                                                          const HistoryReading& readHistory) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  const auto node = nodeAsOpened(opened, Change::Edit);
  if (!node) return node.failure();
  const records::ChildRecord previous = record(*node);
  const std::string oldKey = records::NameKey(previous);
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
  for (std::uint32_t k = 1; k <= roster_.count() && !keptByAnother; ++k)
    keptByAnother = k != *node && records::NameKey(record(k)) == oldKey;
  if (keptByAnother) {
    changed(*node, child);
    save();
    return storedOf(record(*node));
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
  const platform::AlsoSteps also{
      {records::VisitsRenameStep(oldKey, newKey)},
      [&](const platform::AlsoStep& step) { return records::TakeVisitsStep(visits_, step); }};
  changed(*node, child);
  office_ = true;
  const auto change = file_.saveRosterTogether(roster_, current_, std::move(others), steps_, also);
  stampSaved();
  if (change.state == platform::ChangeOutcome::Unchanged) {
    restored(*node, previous);
    return platform::Failure{Refused(change.problem)};
  }
  unsaved_.reset();
  const bool done = change.state == platform::ChangeOutcome::Done;
  if (!change.problem.empty()) {
    note_ = StoreNote{
        (done ? "The child was renamed, but " : "The rename of the child is not finished: ") +
            change.problem + ".",
        done};
  }
  return storedOf(record(*node));
}

platform::Outcome<> KeptChildFile::removeChild(const StoredChild& opened) {
  if (auto read = readWhenReplaced(); !read) return read.failure();
  const auto node = nodeAsOpened(opened, Change::Edit);
  if (!node) return node.failure();
  records::Roster without;
  std::unordered_map<const records::ChildRecord*, Version> versions;
  for (std::uint32_t k = 1; k <= roster_.count(); ++k) {
    if (k == *node) continue;
    if (without.addRecord(record(k)) != 0) return platform::Failure{"There is no memory left."};
    versions[&without.at(without.currentNode())] = versions_.at(&record(k));
  }
  roster_ = std::move(without);
  versions_ = std::move(versions);
  byKey_.clear();
  for (const auto& [place, version] : versions_) byKey_[version.key] = place;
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
  if (opened_) {
    file_.loadRoster(roster_, current_);
    knowAll();
  } else {
    read_ = false;
    (void)readWhenReplaced();
  }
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
        return records::LedgerChange{std::move(change->entries), std::move(change->families)};
      });
  if (whole) return changeTogether(decide, readHistory);
  if (!made) return made.failure();
  AccountsChanged done{std::move(*made), {}};
  for (const auto& [name, amount] : owed) {
    for (std::uint32_t node = 1; node <= roster_.count(); ++node) {
      records::ChildRecord child = record(node);
      if (records::NameKey(child) != name || !SetBalanceOwed(child, amount)) continue;
      changed(node, child);
      done.children.push_back(storedOf(record(node)));
    }
  }
  // A save that fails is told and offered again before the next change, as every save of
  // the child file is: the entries are kept, and so is the Balance Owed in memory meanwhile.
  if (!done.children.empty()) save();
  return done;
}

platform::Outcome<AccountsChanged> KeptChildFile::changeTogether(
    const AccountsDecision& decide, const HistoryReading& readHistory) {
  auto held = records::HeldLedgerFile::Hold(dir_);
  if (!held) return held.failure();
  auto change = decide(held->ledger());
  if (!change) return change.failure();
  if (change->families && !change->entries.empty())
    return platform::Failure{"a change of the families writes no entries"};
  auto folder = platform::DosFolderListing::Read(dir_);
  if (!folder) return folder.failure();
  std::vector<platform::FileChange> others;
  if (!change->entries.empty())
    others.push_back({held->path(), held->withAppended(change->entries)});
  if (change->families)
    others.push_back(
        {folder->path(records::kFamilyFileName), records::FamilyFileBytes(*change->families)});
  if (!change->history.empty()) {
    const auto history = readHistory();
    if (!history) return history.failure();
    std::vector<records::HistoryRecord> all = *history;
    all.insert(all.end(), change->history.begin(), change->history.end());
    others.push_back({folder->path(records::kHistoryFileName), HistoryBytes(all)});
  }
  // The roster takes the changed children; they go back when the change is not made.
  std::vector<std::pair<std::uint32_t, records::ChildRecord>> before;
  for (const auto& [opened, child] : change->children) {
    const auto node = nodeAsOpened(opened, Change::Invoice);
    if (!node) {
      for (auto k = before.rbegin(); k != before.rend(); ++k) restored(k->first, k->second);
      return node.failure();
    }
    before.emplace_back(*node, record(*node));
    changed(*node, child);
  }
  for (const auto& [name, amount] : change->owed) {
    for (std::uint32_t node = 1; node <= roster_.count(); ++node) {
      records::ChildRecord child = record(node);
      if (records::NameKey(child) != name || !SetBalanceOwed(child, amount)) continue;
      before.emplace_back(node, record(node));
      changed(node, child);
    }
  }
  office_ = true;
  const platform::ChangeOutcome outcome =
      file_.saveRosterTogether(roster_, current_, std::move(others), steps_);
  stampSaved();
  if (outcome.state == platform::ChangeOutcome::Unchanged) {
    for (auto k = before.rbegin(); k != before.rend(); ++k) restored(k->first, k->second);
    return platform::Failure{"Nothing was stored: " + outcome.problem};
  }
  unsaved_.reset();
  if (outcome.state == platform::ChangeOutcome::Pending)
    note_ = StoreNote{"The change is decided but not finished: " + outcome.problem +
                          ". The next start of BRELO finishes it.",
                      true};
  AccountsChanged done{std::move(change->entries), {}};
  for (const auto& [node, was] : before) done.children.push_back(storedOf(record(node)));
  return done;
}

}  // namespace store
