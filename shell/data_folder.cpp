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

// The refusal when one name stands for several entries, which one would be used is a guess.
std::optional<std::string> SeveralSpellings(const std::filesystem::path& dir) {
  for (const char* name : kDataFiles) {
    const std::vector<std::filesystem::path> found = platform::FindDosFiles(dir, name);
    if (found.size() < 2) continue;
    std::string names;
    for (std::size_t i = 0; i < found.size(); ++i) {
      names += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ");
      names += "\"" + found[i].filename().string() + "\"";
    }
    return "BRELO 4 cannot start: " + names + " in " + dir.string() + " are all the file " +
           platform::DosShortName(name) +
           ". Rename or remove all but one of them, then start again.";
  }
  return std::nullopt;
}

std::filesystem::path Canonical(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path c = std::filesystem::canonical(p, ec);
  return ec ? p : c;
}

}  // namespace

std::variant<std::vector<platform::InstanceLock>, std::string> ClaimDataFiles(
    const std::filesystem::path& dir) {
  if (auto refusal = SeveralSpellings(dir)) return *refusal;

  std::vector<platform::InstanceLock> locks;
  std::vector<std::filesystem::path> lockedFolders;
  auto lockFolder = [&](const std::filesystem::path& folder) -> std::optional<std::string> {
    const std::filesystem::path key = Canonical(folder);
    for (const std::filesystem::path& held : lockedFolders)
      if (held == key) return std::nullopt;
    auto lock = platform::InstanceLock::Acquire(folder);
    if (std::string* refusal = std::get_if<std::string>(&lock)) return *refusal;
    locks.push_back(std::move(std::get<platform::InstanceLock>(lock)));
    lockedFolders.push_back(key);
    return std::nullopt;
  };

  if (auto refusal = lockFolder(dir)) return *refusal;
  for (const char* name : kSavedFiles) {
    const std::optional<std::filesystem::path> found = platform::FindDosFile(dir, name);
    if (!found || !std::filesystem::is_symlink(*found)) continue;
    std::error_code ec;
    const std::filesystem::path target = platform::SaveTarget(*found, ec);
    if (ec) continue;  // a link to nothing fails when it is opened
    if (auto refusal = lockFolder(target.parent_path()))
      return found->filename().string() + " is a link to " + target.string() + ". " + *refusal;
  }
  for (const char* name : kSavedFiles)
    platform::RemoveInterruptedSave(platform::DosPath(dir, name));
  return locks;
}

}  // namespace shell
