// The folder store: the data files of one folder, read fresh for every call and each
// change written as the programs write them (a new file beside the old one, flushed, then
// renamed over it). The caller holds the folder's lock. A child's key is its position in
// its file and its version a digest of its bytes, so a save finds out whether the record it
// replaces is still the one that was read.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/replace_together.h"
#include "records/attendance_file.h"
#include "records/ledger_file.h"
#include "store/data_store.h"

namespace store {

class KeptChildFile;

class FolderStore : public DataStore {
 public:
  // Whether the store keeps the child file's records as read and saves the file whole from
  // them, as brelo4 does (see folder_store_kept.h), or reads the file fresh for every call.
  enum class Keeping { Fresh, ChildRecords };
  // `steps` are those of a change of several files (a test makes one fail).
  explicit FolderStore(std::filesystem::path dir, Keeping keeping = Keeping::Fresh,
                       platform::ChangeSteps steps = platform::SystemSteps());
  ~FolderStore() override;

  void open(const platform::DosFolderListing& folder) override;
  void finishOpening() override;
  void close() override;
  platform::Outcome<ShelfChanges> changes(Shelf shelf, const std::string& since,
                                          const ChildTaker& take) override;
  std::optional<platform::Failure> unsaved() const override;
  platform::Outcome<> saveAgain() override;
  void giveUpUnsaved() override;
  std::optional<StoreNote> takeNote() override;

  platform::Outcome<std::vector<StoredChild>> children(Shelf shelf) override;
  // The shelf's file is replaced whole: a file of the same stamp holds what was read.
  platform::Outcome<ShelfChanges> changes(Shelf shelf, const std::string& since) override;
  platform::Outcome<std::vector<StoredChild>> children(Shelf shelf,
                                                       std::span<const std::int64_t> keys) override;
  platform::Outcome<StoredChild> addChild(Shelf shelf, const records::ChildRecord& record) override;
  platform::Outcome<StoredChild> saveChild(const StoredChild& opened,
                                           const records::ChildRecord& changed,
                                           Change change) override;
  platform::Outcome<StoredChild> renameChild(const StoredChild& opened,
                                             const records::ChildRecord& changed) override;
  platform::Outcome<> removeChild(const StoredChild& opened) override;
  platform::Outcome<std::vector<records::HistoryRecord>> history() override;
  platform::Outcome<> appendHistory(std::span<const records::HistoryRecord> entries) override;
  platform::Outcome<records::ProviderRecord> provider() override;
  platform::Outcome<> saveProvider(const records::ProviderRecord& record) override;
  platform::Outcome<records::NotesRecord> notes() override;
  platform::Outcome<> saveNotes(const records::NotesRecord& record) override;
  records::AttendanceStore& attendance() override { return attendance_; }
  records::LedgerStore& ledger() override { return ledger_; }
  platform::Outcome<AccountsChanged> changeAccounts(const AccountsDecision& decide) override;
  platform::Outcome<StoreContents> contents() override;
  platform::Outcome<> replaceContents(const StoreContents& contents) override;

 private:
  // The kept records' part of a call, when the store keeps them and the shelf is theirs.
  KeptChildFile* kept(Shelf shelf) const { return shelf == Shelf::Roster ? kept_.get() : nullptr; }
  platform::Outcome<std::vector<records::ChildRecord>> archived();

  std::filesystem::path dir_;
  records::AttendanceFile attendance_;
  records::LedgerFile ledger_;
  std::unique_ptr<KeptChildFile> kept_;
};

}  // namespace store
