// The child file's children as the folder store keeps them for brelo4: read once (again
// only when another program replaced the file), each known by its name and its place in the
// file, a changed record held until the file holds it. The file is saved whole, in the
// children's order, as a new file beside the old one. The office copy holds the folder alone, opens
// its files at the start and ends the run with BRELO's error numbers when they cannot be opened or
// read; a save that fails keeps the change in memory until it is saved again or given up. A rename
// takes the payment history, the visits and the accounts along in one change of the
// folder's journal.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos_name.h"
#include "platform/file_stamp.h"
#include "platform/replace_together.h"
#include "platform/run_error.h"
#include "platform/typed_file.h"
#include "records/attendance_file.h"
#include "records/child_file.h"
#include "records/roster.h"
#include "records/small_records.h"
#include "store/data_store.h"

namespace store {

// The archive and the payment history, read when a change needs them.
using ArchiveReading = std::function<platform::Outcome<std::vector<records::ChildRecord>>()>;
using HistoryReading = std::function<platform::Outcome<std::vector<records::HistoryRecord>>()>;

class KeptChildFile {
 public:
  KeptChildFile(std::filesystem::path dir, records::AttendanceFile& visits,
                platform::ChangeSteps steps);

  // The office copy's start: the notes, child and provider files opened, each made empty
  // when missing, and the attendance file made when missing. A platform::RunError ends it.
  void open(const platform::DosFolderListing& folder);
  // The children of the child file open() opened. A platform::RunError ends the run.
  void finishOpening();
  void close();

  platform::Outcome<ShelfChanges> changes(const std::string& since, const ChildTaker& take);
  platform::Outcome<std::vector<StoredChild>> children(std::span<const std::int64_t> keys);
  platform::Outcome<StoredChild> addChild(const records::ChildRecord& record);
  platform::Outcome<StoredChild> saveChild(const StoredChild& opened,
                                           const records::ChildRecord& changed, Change change);
  platform::Outcome<StoredChild> renameChild(const StoredChild& opened,
                                             const records::ChildRecord& changed,
                                             const ArchiveReading& readArchive,
                                             const HistoryReading& readHistory);
  platform::Outcome<> removeChild(const StoredChild& opened);
  platform::Outcome<AccountsChanged> changeAccounts(const AccountsDecision& decide,
                                                    records::LedgerStore& ledger,
                                                    const HistoryReading& readHistory);

  // The records the office copy read at its start and saved since; none at the door, which
  // reads the files each time.
  const std::optional<records::ProviderRecord>& provider() const { return provider_; }
  const std::optional<records::NotesRecord>& notes() const { return notes_; }
  // At the door, which reads the files each time: the record as read now, or the one read
  // last (blank before any) when the file cannot be read now, so that the door goes on.
  records::ProviderRecord providerRead(const platform::Outcome<records::ProviderRecord>& now);
  records::NotesRecord notesRead(const platform::Outcome<records::NotesRecord>& now);
  platform::Outcome<> saveProvider(const records::ProviderRecord& record);
  platform::Outcome<> saveNotes(const records::NotesRecord& record);

  std::optional<platform::Failure> unsaved() const { return unsaved_; }
  platform::Outcome<> saveAgain();
  void giveUpUnsaved();
  std::optional<StoreNote> takeNote() { return std::exchange(note_, std::nullopt); }

 private:
  // The first bytes of a record, its name first: enough for the order of the children.
  static constexpr std::size_t kHead = 32;
  static constexpr std::uint64_t kNotInFile = ~std::uint64_t{0};
  // A child as the store knows it: its name, its key and version, and where its record is:
  // in the file as it stands, or here while the file does not hold it.
  struct Child {
    std::array<std::uint8_t, kHead> head{};
    std::int64_t key = 0;
    std::int64_t version = 1;
    std::uint64_t at = kNotInFile;
    std::unique_ptr<records::ChildRecord> changed;
  };

  // A change of several files that waits is finished, the office's children held as they
  // are whatever it puts in the file.
  platform::Outcome<> finishWaiting();
  // Whether the file must be read through before the children are known: not yet read, or
  // replaced by another program since (`stamp`: the file's, taken before the reading).
  platform::Outcome<bool> toRead(std::optional<platform::FileStamp>& stamp) const;
  // Finishes a waiting change and reads the file when it must be.
  platform::Outcome<> readWhenReplaced();
  // Reads the file through, a few hundred records at a time: every child known anew, and
  // handed to `take` when given. The office's first reading ends the run with BRELO's error
  // number when the file cannot be read.
  platform::Outcome<> readThrough(const ChildTaker* take);
  // A child's record, read from the file when the file holds it.
  platform::Outcome<records::ChildRecord> recordOf(const Child& child) const;
  static StoredChild StoredOf(const Child& child, const records::ChildRecord& record);
  // The place in nodes_ of the child `opened` read, when it is still as it was read.
  platform::Outcome<std::size_t> placeAsOpened(const StoredChild& opened, Change change) const;
  // The child at `place` now holds `record`, its version with it; or holds `was` again.
  void changed(std::size_t place, const records::ChildRecord& record);
  void restored(std::size_t place, const records::ChildRecord& was);
  // Every child's record, in the order the file is saved in: those the file holds read
  // from it.
  platform::Outcome<records::Roster> wholeRoster() const;
  // Every record held here from `whole`, so that the file's contents no longer matter.
  void holdAll(const records::Roster& whole);
  // After a save: the file holds every record, in the children's order.
  void inFileInOrder();
  void sort();
  // Writes every child into the child file; a failure is kept in unsaved_.
  void save();
  void stampSaved();
  platform::Outcome<AccountsChanged> changeTogether(const AccountsDecision& decide,
                                                    const HistoryReading& readHistory);
  // The Balance Owed of the children of each name set to its amount: the children changed,
  // each as it was put in `before` when given.
  platform::Outcome<std::vector<StoredChild>> owedSet(
      const std::vector<std::pair<std::string, ledger::Money>>& owed,
      std::vector<std::pair<std::size_t, records::ChildRecord>>* before);

  std::filesystem::path dir_;
  records::AttendanceFile& visits_;
  platform::ChangeSteps steps_;
  platform::PendingError errors_;
  records::ChildFile file_;
  platform::TypedFile reader_;  // for the office's first reading of the child file
  platform::TypedFile providerFile_;
  platform::TypedFile notesFile_;
  std::optional<records::ProviderRecord> provider_;
  std::optional<records::NotesRecord> notes_;
  records::ProviderRecord providerRead_;  // at the door, the last reading that could be made
  records::NotesRecord notesRead_;
  bool opened_ = false;  // by the office copy's start
  bool toLoad_ = false;  // open() found a child file to read
  // Whether this copy holds the folder as the office copy: it opened the files or saved the
  // child file. Only such a copy finishes a change of several files left waiting; the door
  // never does.
  bool office_ = false;
  bool checkedReading_ = false;  // the office's first reading is still to come

  std::vector<std::unique_ptr<Child>> nodes_;  // in the order the file is saved in
  std::unordered_map<std::int64_t, Child*> byKey_;
  std::uint64_t inFile_ = 0;  // records the file holds
  std::int64_t nextKey_ = 1;
  std::uint64_t reading_ = 0;  // counts the readings of the whole file
  bool read_ = false;
  std::optional<platform::FileStamp> stamp_;  // of the file read or saved last

  records::ChildRecord current_;  // what a save of the child file leaves as its current child
  std::optional<platform::Failure> unsaved_;
  std::optional<StoreNote> note_;
};

}  // namespace store
