#include "records/child_file.h"

#include <span>
#include <vector>

#include "platform/dos_name.h"

namespace records {

ChildFile::ChildFile(std::filesystem::path dir, platform::PendingError& errors)
    : dir_(dir), errors_(errors), file_(std::move(dir), kChildFileName, kChildRecordSize, errors) {}

bool ChildFile::exists() const {
  return platform::FindDosFile(dir_, kChildFileProbe).has_value();
}

void ChildFile::openChecked() {
  file_.reset();
  errors_.check();
}

void ChildFile::createChecked() {
  file_.rewrite();
  errors_.check();
}

void ChildFile::loadRoster(Roster& roster, ChildRecord& current, std::int16_t& lastStatus) {
  roster = Roster{};
  file_.seek(0);
  ChildRecord record;
  while (!file_.atEnd()) {
    // A partial last record is not taken: its error stays pending instead.
    if (file_.read(record.bytes()) != 0) break;
    current = record;
    lastStatus = roster.addRecord(current);
  }
  roster.sort(Roster::kNameKey, true);
}

std::optional<std::string> ChildFile::saveRoster(Roster& roster, ChildRecord& current) {
  const std::uint32_t remembered = roster.currentIndex();
  std::vector<std::span<const std::uint8_t>> records;
  records.reserve(roster.count());
  for (std::uint32_t i = 1; i <= roster.count(); ++i) records.emplace_back(roster.at(i).bytes());

  const auto result = file_.replaceContents(records);
  roster.goTo(remembered);
  roster.fetchCurrent(current);

  if (result.problem.empty()) return std::nullopt;
  if (result.replaced) {
    return "The child file was saved, but the disk did not confirm it: " + result.problem + ".";
  }
  return "The child file could not be saved: " + result.problem +
         ". Your previous file is unchanged.";
}

void ChildFile::closeChecked() {
  file_.close();
  errors_.check();
}

std::filesystem::path ChildFile::path() const {
  return file_.path();
}

}  // namespace records
