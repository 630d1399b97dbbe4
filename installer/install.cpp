#include "installer/install.h"

#include <algorithm>
#include <system_error>

namespace installer {
namespace {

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
    case CopyResult::ShortWrite:
      return FileOutcome::DiskFull;
  }
  return FileOutcome::CannotCreate;
}

bool Exists(std::string_view name, const Drives& drives) {
  const std::optional<std::filesystem::path> path = ResolveDosPath(name, drives);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec);
}

}  // namespace

int InstallReport::count(FileOutcome outcome) const {
  return static_cast<int>(std::count_if(files.begin(), files.end(),
                                        [&](const FileReport& f) { return f.outcome == outcome; }));
}

std::string MakeDestinationDirectory(std::string_view destination, const Drives& drives) {
  const std::optional<std::filesystem::path> path = ResolveDosPath(destination, drives);
  if (!path) {
    if (destination.size() >= 2 && destination[1] == ':')
      return "drive " + std::string(destination.substr(0, 2)) + " is not available";
    return "start the path with a drive, / or ~/";
  }
  std::error_code ec;
  std::filesystem::create_directories(*path, ec);
  if (ec) return ec.message();
  if (!std::filesystem::is_directory(*path, ec)) return "a file of that name is in the way";
  return {};
}

InstallReport Install(std::string_view destination, const Drives& drives) {
  InstallReport report;
  report.destination = std::string(destination);
  report.directoryProblem = MakeDestinationDirectory(destination, drives);
  for (const CopyPair& pair : kCopyList) {
    const std::string target = report.destination + std::string(pair.destination);
    const std::string_view name = pair.destination.substr(1);
    if (IsDataFileName(target) && !SameDosText(pair.source, target) && Exists(target, drives)) {
      report.files.push_back({name, FileOutcome::Kept});
      continue;
    }
    report.files.push_back({name, OutcomeOf(CopyFile(pair.source, target, drives))});
  }
  return report;
}

}  // namespace installer
