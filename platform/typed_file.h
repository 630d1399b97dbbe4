// A file of fixed-size records with no header, in the working directory, under a DOS
// name. Each operation returns 0 or an error number and records a failure in the shared
// PendingError; a checked caller then calls PendingError::check(). Files the program
// creates are readable and writable by their owner only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/outcome.h"
#include "platform/run_error.h"
#include "platform/unique_fd.h"

namespace platform {

class DosFolderListing;

class TypedFile {
 public:
  TypedFile(std::filesystem::path dir, std::string dosName, std::size_t recordSize,
            PendingError& errors);

  const std::string& name() const { return name_; }
  std::size_t recordSize() const { return recordSize_; }
  bool isOpen() const { return file_.ok(); }

  int reset();    // open an existing file for reading and writing, at record 0
  int rewrite();  // create or empty the file, open for reading and writing, at record 0
  // The same, with the file's entry looked up in a reading of its folder taken before.
  int reset(const DosFolderListing& folder);
  int rewrite(const DosFolderListing& folder);
  int read(std::span<std::uint8_t> record);         // the next record; short -> 100
  int write(std::span<const std::uint8_t> record);  // the next record; short -> 101
  int seek(std::uint64_t recordNumber);
  bool atEnd();  // the position is at or past the end of the file
  std::uint64_t byteSize();
  int close();
  // Replaces the whole file by `records` without ever leaving it half written: they go to a
  // new file beside it ("." + its name + `stagedSuffix`), which is flushed and then renamed
  // over it; this file is then open on
  // the new contents, positioned at their end. Never touches the pending error. On failure
  // the old file and this open file are exactly as they were.
  struct Replaced {
    // Why the disk may not keep the new contents after a crash: their folder could not be
    // flushed. None when it was.
    std::optional<Failure> unconfirmed;
  };
  // A file that is a symbolic link is replaced where the link points; a file without write
  // permission (say mode 0400) is not replaced.
  Outcome<Replaced> replaceContents(std::span<const std::span<const std::uint8_t>> records,
                                    std::string_view stagedSuffix);

  // The entry last opened or created; before that, the entry a search of the folder finds.
  std::filesystem::path path() const;

 private:
  int fail(int code, const char* step);
  int failListing(int error);
  int openExisting(const std::filesystem::path& p);
  int create(const std::filesystem::path& p);

  std::filesystem::path dir_;
  std::string name_;
  std::size_t recordSize_;
  PendingError& errors_;
  UniqueFd file_;
  std::filesystem::path opened_;
};

// Where a save of the file at `path` writes: the file itself, or for a symbolic link the
// file it finally points to. Sets `ec` when a link points nowhere, or when what stands at
// `path` cannot be looked at (then `lookFailed`, when given, is set).
std::filesystem::path SaveTarget(const std::filesystem::path& path, std::error_code& ec,
                                 bool* lookFailed = nullptr);

// Whether the file at `target` (the file itself, not a link to it) was made read-only: No
// also when there is no file yet; Unknown, with the errno in `error`, when the check failed.
enum class ReadOnlyState { No, Yes, Unknown };
ReadOnlyState ReadOnlyOf(const std::filesystem::path& target, int& error);
// Why a save must not replace that file: it was made read-only, or that cannot be told.
// None when it may, or when there is no file yet.
std::optional<Failure> ReadOnlyRefusal(const std::filesystem::path& target);

// Removes the new file (staged under `stagedSuffix`) that a save of the file at `path`,
// killed before it was complete, left beside the file's target. Only for a caller that
// holds the lock of that folder.
void RemoveInterruptedSave(const std::filesystem::path& path, std::string_view stagedSuffix);

}  // namespace platform
