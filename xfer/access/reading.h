// What a command reads, at one moment, in either store: the data folder's files as a
// snapshot of the folder holds them, the database's reading of one moment
// (store/pg_reading.h), or the database's records a writing command read inside its
// transaction. Each kind of record is read as a file of whole records, a piece at a time
// where the command wants it, so that a command holds no more of a database than of a folder
// of the same records, and nothing of the database is written anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/folder_snapshot.h"
#include "store/data_store.h"
#include "store/pg_reading.h"

namespace xfer {

// The records of one kind: a data file of the folder's snapshot, or a kind of record of the
// database's reading or of the records held, laid out as the data file holds them.
class StoredFile {
 public:
  StoredFile(const platform::SnapshotFile& file, std::size_t recordSize)
      : file_(&file), recordSize_(recordSize), size_(file.opened.size) {}
  // Failures of the database end xfer4 with `exitCode`.
  StoredFile(store::PgReading& database, store::RecordKind kind, std::uint64_t records,
             int exitCode);
  // Records held in memory, of the kind.
  StoredFile(std::span<const std::uint8_t> held, store::RecordKind kind)
      : held_(held), kind_(kind), recordSize_(store::RecordSizeOf(kind)), size_(held.size()) {}

  std::uint64_t size() const { return size_; }  // in bytes
  // The file's name: a folder's entry as it is spelt, or the data file's name of the kind.
  std::string name() const;
  // Reads `into.size()` bytes from byte `from` (0: its beginning), whatever was read before;
  // throws a data file Failure for a file, a Failure with the exit code for the database.
  void read(std::span<std::uint8_t> into, std::uint64_t from = 0) const;
  // Reads the whole records at those places (record numbers from 0), in that order, back to
  // back into `into`: of a file a read of each run of neighbours, of the database a few
  // statements wherever they lie. Throws as read() does.
  void readRecords(std::span<const std::uint64_t> records, std::span<std::uint8_t> into) const;
  // Reads whole records from record `first` on into `into`, of each of which only the first
  // `head` bytes need be read: of a file the whole records, of the database only those bytes
  // (the rest of each is left as `into` has it). Throws as read() does.
  void readHeads(std::uint64_t first, std::size_t head, std::span<std::uint8_t> into) const;

 private:
  const platform::SnapshotFile* file_ = nullptr;
  store::PgReading* database_ = nullptr;
  std::optional<std::span<const std::uint8_t>> held_;
  store::RecordKind kind_{};
  std::size_t recordSize_ = 0;
  std::uint64_t size_ = 0;
  int exitCode_ = 0;
};

class Reading {
 public:
  explicit Reading(platform::FolderSnapshot folder);
  // The database's reading; the workstation's own files (menu, printer drivers and setting)
  // are those of the data folder `dataDir`, read when first asked for as `steps` read it.
  Reading(store::PgReading database, int exitCode, std::filesystem::path dataDir,
          platform::SnapshotSteps steps);
  // The records a writing command read from the database inside its transaction, with the
  // workstation's own files of the data folder as for a database.
  Reading(std::shared_ptr<const store::StoreContents> held, std::filesystem::path dataDir,
          platform::SnapshotSteps steps);
  Reading(Reading&&) noexcept;
  ~Reading();

  // The records of the kind. Of a folder, its data file found by its name, checked as every
  // data file is (one spelling, a plain file; a data file Failure otherwise), and nullptr when
  // there is none. A database gives every kind that a folder has from brelo4's first start
  // on, and the archive and the payment history when they hold records, as a folder the
  // database is copied out into has them.
  const StoredFile* file(store::RecordKind kind) const;
  // The bytes of that file; nullopt when there is none.
  std::optional<std::vector<std::uint8_t>> bytes(store::RecordKind kind) const;
  // The file a DOS name finds: a kind of record's as file() gives it, or another file of the
  // folder (of a database, one of the workstation's own files of the data folder, a plain
  // file only); nullptr when there is none, or when several entries spell the name, which
  // are then in `spellings`.
  const StoredFile* fileNamed(std::string_view dosName,
                              std::vector<std::filesystem::path>& spellings) const;
  // What the folder says of a change of its files under way; nothing for a database.
  std::optional<std::string> changeUnderWay() const;
  // The folder's snapshot, for what only a folder has; nullptr for a database.
  const platform::FolderSnapshot* folder() const { return folder_ ? &*folder_ : nullptr; }
  // The entry of the folder the kind's file has or would have, for the words of a refusal.
  std::filesystem::path path(store::RecordKind kind) const;

 private:
  std::optional<platform::FolderSnapshot> folder_;
  std::unique_ptr<store::PgReading> database_;
  std::shared_ptr<const store::StoreContents> held_;
  int exitCode_ = 0;
  std::filesystem::path dataDir_;
  platform::SnapshotSteps steps_;
  // Of a database: the data folder's snapshot, taken when first asked for (none when the
  // folder cannot be read), and the files of other names found in it, each made once.
  mutable std::optional<std::optional<platform::FolderSnapshot>> workstation_;
  mutable std::vector<std::pair<std::string, std::unique_ptr<StoredFile>>> others_;
  // By kind, once asked for: the file, or none; each where it was made, so that what file()
  // gave stays valid when the reading is moved.
  mutable std::array<std::unique_ptr<StoredFile>, std::size(store::kRecordKinds)> files_;
  mutable std::array<bool, std::size(store::kRecordKinds)> looked_{};
};

// The DOS name of the data file of a kind of record.
const char* DataFileNameOf(store::RecordKind kind);

}  // namespace xfer
