#include "platform/folder_claim.h"

#include <optional>
#include <string>
#include <system_error>

#include "platform/dos_name.h"
#include "platform/replace_together.h"
#include "platform/typed_file.h"

namespace platform {

namespace {

// Refuses a folder where one name stands for several entries: which one would be used is a
// guess.
Outcome<> OneEntryEach(const std::filesystem::path& dir, const DosFolderListing& listing,
                       const Claimant& claimant) {
  for (const char* name : claimant.read) {
    const std::vector<std::filesystem::path> found = listing.findAll(name);
    if (found.size() < 2) continue;
    std::string names;
    for (std::size_t i = 0; i < found.size(); ++i) {
      names += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ");
      names += '"';
      names += found[i].filename().string();
      names += '"';
    }
    return Failure{std::string(claimant.refusal) + ": " + names + " in " + dir.string() +
                   " are all the file " + DosShortName(name) +
                   ". Rename or remove all but one of them, then start again."};
  }
  return {};
}

std::filesystem::path Canonical(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path c = std::filesystem::canonical(p, ec);
  return ec ? p : c;
}

}  // namespace

Outcome<std::vector<InstanceLock>> ClaimDataFolder(const std::filesystem::path& dir,
                                                   const Claimant& claimant,
                                                   const FolderReader& reader) {
  const auto cannotRead = [&](const Outcome<DosFolderListing>& listing) {
    return Failure{std::string(claimant.refusal) + ": " + listing.message() +
                   ", so its data files cannot be found."};
  };
  const Outcome<DosFolderListing> before = DosFolderListing::Read(dir, reader);
  if (!before) return cannotRead(before);
  if (const Outcome<> single = OneEntryEach(dir, *before, claimant); !single)
    return single.failure();

  std::vector<InstanceLock> locks;
  std::vector<std::filesystem::path> lockedFolders;
  auto lockFolder = [&](const std::filesystem::path& folder) -> Outcome<> {
    const std::filesystem::path key = Canonical(folder);
    for (const std::filesystem::path& held : lockedFolders)
      if (held == key) return {};
    auto lock = InstanceLock::Acquire(folder, claimant.holder, claimant.programs.anyHolder);
    if (!lock) return lock.failure();
    locks.push_back(std::move(*lock));
    lockedFolders.push_back(key);
    return {};
  };

  if (const Outcome<> locked = lockFolder(dir); !locked) return locked.failure();
  // Read again under the lock, once for every look-up below: what they change (other
  // folders' locks, the leftovers of killed saves) is never a data file.
  const Outcome<DosFolderListing> listing = DosFolderListing::Read(dir, reader);
  if (!listing) return cannotRead(listing);
  for (const char* name : claimant.replaced) {
    const std::optional<std::filesystem::path> found = listing->find(name);
    std::error_code ec;
    // A name that cannot be looked at fails when it is opened.
    if (!found || !std::filesystem::is_symlink(*found, ec)) continue;
    const std::filesystem::path target = SaveTarget(*found, ec);
    if (ec) continue;  // a link to nothing fails when it is opened
    if (const Outcome<> locked = lockFolder(target.parent_path()); !locked)
      return Failure{found->filename().string() + " is a link to " + target.string() + ". " +
                     locked.message()};
  }
  // A change of another folder that replaces files here through its links, and was
  // interrupted, must be finished there before anything here may change.
  for (const std::filesystem::path& folder : lockedFolders)
    if (const Outcome<> free = CheckChangeMark(folder, dir, claimant.programs); !free)
      return Failure{std::string(claimant.refusal) + ": " + free.message()};
  for (const char* name : claimant.replaced)
    RemoveInterruptedSave(listing->path(name), claimant.programs.staged.saved);
  RemoveUndecidedLinkedStaging(*listing, claimant.replaced, claimant.programs.staged);
  return locks;
}

}  // namespace platform
