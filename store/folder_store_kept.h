// The child file's records as the folder store keeps them for brelo4: read once (again only
// when another program replaced the file), changed in memory and saved whole from there, as
// a new file beside the old one. The office copy holds the folder alone, opens its files at
// the start and ends the run with BRELO's error numbers when they cannot be opened or read;
// a save that fails keeps the change in memory until it is saved again or given up. A rename
// takes the payment history, the visits and the accounts along in one change of the
// folder's journal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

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
  platform::Outcome<> saveProvider(const records::ProviderRecord& record);
  platform::Outcome<> saveNotes(const records::NotesRecord& record);

  std::optional<platform::Failure> unsaved() const { return unsaved_; }
  platform::Outcome<> saveAgain();
  void giveUpUnsaved();
  std::optional<StoreNote> takeNote() { return std::exchange(note_, std::nullopt); }

 private:
  struct Version {
    std::int64_t key = 0;
    std::int64_t version = 0;
  };

  // Reads the file again when it is not the one read last.
  platform::Outcome<> readWhenReplaced();
  // Keys for every record of the roster, as after a reading of the whole file.
  void knowAll();
  const records::ChildRecord& record(std::uint32_t node) const { return roster_.at(node); }
  StoredChild storedOf(const records::ChildRecord& record) const;
  // The roster's node of the child `opened` read, when it is still as it was read.
  platform::Outcome<std::uint32_t> nodeAsOpened(const StoredChild& opened, Change change) const;
  // The node's record changed, its version with it; and put back as it was.
  void changed(std::uint32_t node, const records::ChildRecord& record);
  void restored(std::uint32_t node, const records::ChildRecord& was);
  // Writes the roster into the child file; a failure is kept in unsaved_.
  void save();
  void stampSaved();
  platform::Outcome<AccountsChanged> changeTogether(const AccountsDecision& decide,
                                                    const HistoryReading& readHistory);

  std::filesystem::path dir_;
  records::AttendanceFile& visits_;
  platform::ChangeSteps steps_;
  platform::PendingError errors_;
  records::ChildFile file_;
  platform::TypedFile providerFile_;
  platform::TypedFile notesFile_;
  std::optional<records::ProviderRecord> provider_;
  std::optional<records::NotesRecord> notes_;
  bool opened_ = false;  // by the office copy's start
  // Whether this copy holds the folder as the office copy: it opened the files or saved the
  // child file. Only such a copy finishes a change of several files left waiting; the door
  // never does.
  bool office_ = false;
  bool toLoad_ = false;  // open() found a child file to read

  records::Roster roster_;  // in the order the file is saved in
  records::ChildRecord current_;
  std::unordered_map<const records::ChildRecord*, Version> versions_;
  std::unordered_map<std::int64_t, const records::ChildRecord*> byKey_;
  std::int64_t nextKey_ = 1;
  std::uint64_t reading_ = 0;  // counts the readings of the whole file
  bool read_ = false;
  std::optional<platform::FileStamp> stamp_;  // of the file read or saved last

  std::optional<platform::Failure> unsaved_;
  std::optional<StoreNote> note_;
};

}  // namespace store
