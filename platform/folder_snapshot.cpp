/*
 * Opens every data file of a folder and accepts the set only if the folder held still meanwhile.
 * Each attempt lists the folder, opens the files and looks for a change under way, then lists and
 * looks again. An attempt that saw names or files move is thrown away; one that only met a change
 * under way is kept in case no later attempt does better.
 */
#include "platform/folder_snapshot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>
#include <thread>

#include "platform/folder_file_names.h"
#include "platform/replace_together.h"
#include "platform/system_calls.h"
#include "platform/typed_file.h"

namespace platform {

namespace {

// What an entry stands for: the file it opens (through its links), or why it opens none.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  // A name that fails with the same errno both times compares equal, so a dangling link does not
  // count as movement.
  int error = 0;
  bool operator==(const Identity&) const = default;
};

// The file the entry's name reaches now.
Identity IdentityNow(const std::filesystem::path& path) {
  struct stat info {};
  if (sys::Stat(path.c_str(), &info) != 0) return {0, 0, errno};
  return {info.st_dev, info.st_ino, 0};
}

// The file that was opened, or the one the name reached when none could be.
Identity IdentityOf(const SnapshotFile& file) {
  struct stat info {};
  if (!file.opened.fd.ok()) return IdentityNow(file.path);
  // Asked of the descriptor, because the name may already lead to another file.
  if (sys::Fstat(file.opened.fd.get(), &info) != 0) return {0, 0, errno};
  return {info.st_dev, info.st_ino, 0};
}

// The folder and every folder its ".400" links point into: where a change shows.
std::set<std::filesystem::path> WatchedFolders(const std::filesystem::path& dir,
                                               std::span<const SnapshotFile> files) {
  std::set<std::filesystem::path> folders{dir};
  for (const SnapshotFile& file : files) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(file.path, ec)) continue;
    const std::filesystem::path target = SaveTarget(file.path, ec);
    if (!ec) folders.insert(target.parent_path());
  }
  return folders;
}

std::optional<std::string> UnderWay(const std::set<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders)
    if (auto text = ChangeUnderWay(folder)) return text;
  return std::nullopt;
}

}  // namespace

void SnapshotSteps::PauseBeforeAttempt(int attempt) {
  // Attempt 2 waits 40 ms and attempt 3 waits 60 ms; the wait never exceeds 200 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20 * attempt, 200)));
}

std::vector<const SnapshotFile*> FolderSnapshot::filesNamed(std::string_view dosName) const {
  std::vector<const SnapshotFile*> found;
  for (const std::filesystem::path& entry : listing_.findAll(dosName))
    for (const SnapshotFile& f : files_)
      if (f.path == entry) found.push_back(&f);
  return found;
}

const SnapshotFile* FolderSnapshot::file(std::string_view dosName) const {
  const std::optional<std::filesystem::path> entry = listing_.find(dosName);
  // Null also for an entry that exists but is not named like a data file, since only those were
  // opened.
  if (!entry) return nullptr;
  for (const SnapshotFile& f : files_)
    if (f.path == *entry) return &f;
  return nullptr;
}

Outcome<FolderSnapshot> FolderSnapshot::Take(const std::filesystem::path& dir,
                                             const SnapshotSteps& steps) {
  std::optional<FolderSnapshot> stillUnderWay;
  for (int attempt = 1; attempt <= kSnapshotAttempts; ++attempt) {
    if (attempt > 1) steps.pause(attempt);
    Outcome<DosFolderListing> listing = DosFolderListing::Read(dir, steps.list);
    if (!listing) return listing.failure();
    FolderSnapshot snapshot(std::move(*listing));
    std::vector<Identity> opened;
    for (const std::string& name : snapshot.listing_.names()) {
      if (!IsDataFileName(name)) continue;
      SnapshotFile file{dir / name, OpenPlainFile(dir / name)};
      opened.push_back(IdentityOf(file));
      snapshot.files_.push_back(std::move(file));
    }
    const std::set<std::filesystem::path> folders = WatchedFolders(dir, snapshot.files_);
    snapshot.underWay_ = UnderWay(folders);
    if (const auto other = JournalSpelledOtherwise(snapshot.listing_); other && !snapshot.underWay_)
      snapshot.underWay_ = "a change of its files was interrupted (" + other->string() + ")";

    const Outcome<DosFolderListing> again = DosFolderListing::Read(dir, steps.list);
    if (!again) return again.failure();
    bool still = again->names() == snapshot.listing_.names();
    // A file replaced by a rename leaves the list of names equal, so each name must also still
    // reach the file that was opened.
    for (std::size_t i = 0; still && i < snapshot.files_.size(); ++i)
      still = IdentityNow(snapshot.files_[i].path) == opened[i];
    if (!still) continue;
    // A change may have begun after the first look, so the snapshot is returned at once only when
    // both looks found none.
    const std::optional<std::string> underWayNow = UnderWay(folders);
    if (!snapshot.underWay_ && !underWayNow) return snapshot;
    if (!snapshot.underWay_) snapshot.underWay_ = underWayNow;
    stillUnderWay.emplace(std::move(snapshot));
  }
  // Some attempt found the folder still, but with a change under way: the caller gets the latest
  // such snapshot, with underWay_ saying why.
  if (stillUnderWay) return std::move(*stillUnderWay);
  return Failure{"the data files in " + dir.string() +
                 " kept changing while they were read; try again in a moment"};
}

}  // namespace platform
