/*
 * Carries out an installation and sums it up. Install makes the destination folder, takes the
 * program lock in it, then walks the copy list and records one outcome per file; end() later
 * reduces that report to the single result for the closing line. The lock needs the folder to
 * exist and has to be held before the first copy. A file that cannot be copied is recorded and the
 * walk goes on, but a read or write error other than a full disk leaves as the exception CopyFile
 * throws.
 */
#include "installer/install.h"

#include <algorithm>
#include <system_error>
#include <variant>

#include "installer/program_lock.h"
#include "platform/folder_file_names.h"

namespace installer {
namespace {

// The switch has no default, so a compiler that checks enum switches can point out a result added
// later; the return after it only serves values outside the enum.
FileOutcome OutcomeOf(CopyResult result) {
  switch (result) {
    case CopyResult::Copied:
      return FileOutcome::Copied;
    case CopyResult::SameFile:
      return FileOutcome::SameFile;
    case CopyResult::SourceMissing:
      return FileOutcome::SourceMissing;
    case CopyResult::CannotCreate:
      return FileOutcome::CannotCreate;
    case CopyResult::LinkInTheWay:
      return FileOutcome::LinkInTheWay;
    case CopyResult::InUse:
      return FileOutcome::ProgramRunning;
    case CopyResult::ShortWrite:
      return FileOutcome::DiskFull;
  }
  return FileOutcome::CannotCreate;
}

// Links are followed, so a dangling link counts as absent. A data file's name held by such a link
// is therefore passed on to CopyFile, which reports the link in the way instead of keeping it.
bool Exists(std::string_view name, const Drives& drives) {
  const std::optional<std::filesystem::path> path = ResolveDosPath(name, drives);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec);
}

// Stricter than Exists: a directory that bears a listed name does not make a folder a medium.
bool IsPlainFile(std::string_view name, const Drives& drives) {
  const std::optional<std::filesystem::path> path = ResolveDosPath(name, drives);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

// Whether a file's outcome leaves the installation short of it.
bool Failed(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::Copied:
    case FileOutcome::Kept:
    case FileOutcome::SameFile:
      return false;
    case FileOutcome::SourceMissing:
    case FileOutcome::CannotCreate:
    case FileOutcome::LinkInTheWay:
    case FileOutcome::ProgramRunning:
    case FileOutcome::DiskFull:
      break;
  }
  return true;
}

// Makes the directory `destination` names, with any missing parents, and returns where it
// is. Runs no program.
platform::Outcome<std::filesystem::path> MakeDestinationDirectory(std::string_view destination,
                                                                  const Drives& drives) {
  const std::optional<std::filesystem::path> path = ResolveDosPath(destination, drives);
  if (!path) {
    // "D:\BRELO" is answered with "drive D: is not available", while a bare "BRELO" gets the hint
    // on how to start a path.
    if (destination.size() >= 2 && destination[1] == ':')
      return platform::Failure{"drive " + std::string(destination.substr(0, 2)) +
                               " is not available"};
    return platform::Failure{"start the path with a drive, / or ~/"};
  }
  std::error_code ec;
  // The return value is also false for a directory that was already there, so only ec tells
  // whether the call failed.
  std::filesystem::create_directories(*path, ec);
  if (ec) return platform::Failure{ec.message()};
  if (!std::filesystem::is_directory(*path, ec))
    return platform::Failure{"a file of that name is in the way"};
  return *path;
}

}  // namespace

int InstallReport::count(FileOutcome outcome) const {
  return static_cast<int>(std::count_if(files.begin(), files.end(),
                                        [&](const FileReport& f) { return f.outcome == outcome; }));
}

InstallEnd InstallReport::end() const {
  // This test has to come first: when the program is running the file list is empty, and none_of
  // over an empty list is true, so the run would count as Complete.
  if (directoryProblem || programRunning) return InstallEnd::NothingInstalled;
  if (std::none_of(files.begin(), files.end(),
                   [](const FileReport& f) { return Failed(f.outcome); }))
    return InstallEnd::Complete;
  // Kept files do not count as installed: one failure with all others kept is NothingInstalled,
  // one failure beside a single copied file is Incomplete.
  return count(FileOutcome::Copied) == 0 ? InstallEnd::NothingInstalled : InstallEnd::Incomplete;
}

bool IsInstallationMedium(const Drives& drives) {
  return std::any_of(kCopyList.begin(), kCopyList.end(),
                     [&](const CopyPair& pair) { return IsPlainFile(pair.source, drives); });
}

InstallReport Install(std::string_view destination, const Drives& drives) {
  InstallReport report;
  report.destination = std::string(destination);
  const platform::Outcome<std::filesystem::path> folder =
      MakeDestinationDirectory(destination, drives);
  if (!folder) report.directoryProblem = folder.failure();
  // Held until the copy is done; a folder that cannot be made has no lock to hold.
  const std::variant<platform::UniqueFd, ProgramRunning> lock =
      folder ? HoldProgramLock(*folder) : platform::UniqueFd{};
  if (std::holds_alternative<ProgramRunning>(lock)) {
    report.programRunning = true;
    return report;
  }
  for (const CopyPair& pair : kCopyList) {
    // "C:\BRELO" and "\MyInfo.400" join to "C:\BRELO\MyInfo.400". A backslash typed at the end
    // only doubles the separator, which SplitParts drops.
    const std::string target = report.destination + std::string(pair.destination);
    // A view into the constant copy list, so it stays valid in the report after Install returns.
    const std::string_view name = pair.destination.substr(1);
    // With "A:" as destination, most targets are their own sources by name. The text comparison
    // lets such data files through to CopyFile, which reports SameFile, where they would otherwise
    // be listed as Kept.
    if (platform::IsDataFileName(target) && !SameDosText(pair.source, target) &&
        Exists(target, drives)) {
      report.files.push_back({name, FileOutcome::Kept});
      continue;
    }
    report.files.push_back({name, OutcomeOf(CopyFile(pair.source, target, drives))});
  }
  return report;
}

}  // namespace installer
