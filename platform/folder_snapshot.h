// The data files of a folder as they stood at one moment, for a program that only reads
// and takes no lock: a save replaces a file by one rename, and a change of several files
// keeps its journal (and its marks in the folders its links reach into) in place while it
// renames. Every ".400" entry is opened; the folder is then looked at again, and when a
// change was under way or any entry now stands for another file, the whole reading is
// done again after a short pause. Open files keep what they held, so once a reading holds
// still, what is read from it belongs to one moment whatever is renamed afterwards.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_name.h"
#include "platform/outcome.h"
#include "platform/plain_file.h"

namespace platform {

// How a snapshot lists the folder and waits between attempts; a test replaces them.
struct SnapshotSteps {
  FolderReader list = ReadFolderNames;
  std::function<void(int attempt)> pause = PauseBeforeAttempt;  // attempt 2, 3, ...
  static void PauseBeforeAttempt(int attempt);
};

inline constexpr int kSnapshotAttempts = 12;

struct SnapshotFile {
  std::filesystem::path path;  // the entry of the folder
  OpenedFile opened;           // as OpenPlainFile left it: open for reading, or why not
};

class FolderSnapshot {
 public:
  // A failure when the folder cannot be read, or when its files kept changing through
  // every attempt. A change that stayed under way through every attempt (a crash left it)
  // is no failure: the reading is given with changeUnderWay() saying so.
  static Outcome<FolderSnapshot> Take(const std::filesystem::path& dir,
                                      const SnapshotSteps& steps = {});

  const DosFolderListing& listing() const { return listing_; }
  // The opened entry that the DOS name finds in the listing; none when there is none.
  const SnapshotFile* file(std::string_view dosName) const;
  // Every entry that spells the DOS name, in byte order.
  std::vector<const SnapshotFile*> filesNamed(std::string_view dosName) const;
  // Every ".400" entry, in byte order of their names.
  std::span<const SnapshotFile> files() const { return files_; }
  const std::optional<std::string>& changeUnderWay() const { return underWay_; }

 private:
  explicit FolderSnapshot(DosFolderListing listing) : listing_(std::move(listing)) {}

  DosFolderListing listing_;
  std::vector<SnapshotFile> files_;
  std::optional<std::string> underWay_;
};

}  // namespace platform
