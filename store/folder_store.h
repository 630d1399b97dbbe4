// The folder store: the data files of one folder, read fresh for every call and each
// change written as the programs write them (a new file beside the old one, flushed, then
// renamed over it). The caller holds the folder's lock. A child's key is its position in
// its file and its version a digest of its bytes, so a save finds out whether the record it
// replaces is still the one that was read.
#pragma once

#include <filesystem>

#include "records/attendance_file.h"
#include "store/data_store.h"

namespace store {

class FolderStore : public DataStore {
 public:
  explicit FolderStore(std::filesystem::path dir);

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
  platform::Outcome<StoreContents> contents() override;
  platform::Outcome<> replaceContents(const StoreContents& contents) override;

 private:
  std::filesystem::path dir_;
  records::AttendanceFile attendance_;
};

}  // namespace store
