#include "shell/data_folder.h"

#include <array>
#include <optional>
#include <system_error>

#include "platform/dos_name.h"
#include "platform/printer_ports.h"
#include "platform/typed_file.h"
#include "printing/driver_files.h"
#include "services/app_state.h"

namespace shell {

namespace {

// The files the program replaces while it runs.
constexpr std::array<const char*, 4> kSavedFiles{
    records::kChildFileName, services::kProviderFileName, services::kNotesFileName,
    printing::kCurrentDriverName};
// Every file it reads, the saved ones included.
constexpr std::array<const char*, 8> kDataFiles{
    records::kChildFileName,      services::kProviderFileName,   services::kNotesFileName,
    printing::kCurrentDriverName, printing::kDriverListName,     printing::kDriversName,
    services::kMenuFileName,      platform::kPrinterSettingsName};

// Refuses a folder where one name stands for several entries: which one would be used is a
// guess.
platform::Outcome<> OneEntryEach(const std::filesystem::path& dir,
                                 const platform::DosFolderListing& listing) {
  for (const char* name : kDataFiles) {
    const std::vector<std::filesystem::path> found = listing.findAll(name);
    if (found.size() < 2) continue;
    std::string names;
    for (std::size_t i = 0; i < found.size(); ++i) {
      names += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ");
      names += '"';
      names += found[i].filename().string();
      names += '"';
    }
    return platform::Failure{"BRELO 4 cannot start: " + names + " in " + dir.string() +
                             " are all the file " + platform::DosShortName(name) +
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

platform::Outcome<std::vector<platform::InstanceLock>> ClaimDataFiles(
    const std::filesystem::path& dir) {
  if (const platform::Outcome<> single = OneEntryEach(dir, platform::DosFolderListing(dir));
      !single)
    return single.failure();

  std::vector<platform::InstanceLock> locks;
  std::vector<std::filesystem::path> lockedFolders;
  auto lockFolder = [&](const std::filesystem::path& folder) -> platform::Outcome<> {
    const std::filesystem::path key = Canonical(folder);
    for (const std::filesystem::path& held : lockedFolders)
      if (held == key) return {};
    auto lock = platform::InstanceLock::Acquire(folder);
    if (!lock) return lock.failure();
    locks.push_back(std::move(*lock));
    lockedFolders.push_back(key);
    return {};
  };

  if (const platform::Outcome<> locked = lockFolder(dir); !locked) return locked.failure();
  // Read again under the lock, once for every look-up below: what they change (other
  // folders' locks, the leftovers of killed saves) is never a data file.
  const platform::DosFolderListing listing(dir);
  for (const char* name : kSavedFiles) {
    const std::optional<std::filesystem::path> found = listing.find(name);
    if (!found || !std::filesystem::is_symlink(*found)) continue;
    std::error_code ec;
    const std::filesystem::path target = platform::SaveTarget(*found, ec);
    if (ec) continue;  // a link to nothing fails when it is opened
    if (const platform::Outcome<> locked = lockFolder(target.parent_path()); !locked)
      return platform::Failure{found->filename().string() + " is a link to " + target.string() +
                               ". " + locked.message()};
  }
  for (const char* name : kSavedFiles) platform::RemoveInterruptedSave(listing.path(name));
  return locks;
}

}  // namespace shell
