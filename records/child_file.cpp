#include "records/child_file.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/dos_name.h"

namespace records {

namespace {
constexpr std::size_t kRecordsPerRead = 64;
}  // namespace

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
  // Whole records are read many at a time, straight into the roster's own copies; a partial
  // last one is then read on its own, so that it fails as a short read and stays pending,
  // and is not taken.
  const std::uint64_t size = file_.byteSize();
  std::uint64_t left = size / kChildRecordSize;
  std::vector<std::unique_ptr<ChildRecord>> batch;
  std::vector<std::span<std::uint8_t>> buffers;
  while (left > 0) {
    const std::size_t n = std::min<std::uint64_t>(left, kRecordsPerRead);
    batch.clear();
    buffers.clear();
    for (std::size_t i = 0; i < n; ++i) {
      batch.push_back(std::make_unique<ChildRecord>());
      buffers.emplace_back(batch.back()->bytes());
    }
    if (file_.readRecords(buffers) != 0) break;
    for (auto& record : batch) lastStatus = roster.addRecord(std::move(record));
    left -= n;
  }
  if (left == 0 && size % kChildRecordSize != 0) {
    ChildRecord partial;
    file_.read(partial.bytes());
  }
  roster.fetchCurrent(current);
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
