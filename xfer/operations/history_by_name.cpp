#include "xfer/operations/history_by_name.h"

#include <algorithm>

#include "records/data_files.h"
#include "xfer/access/record_files.h"

namespace xfer {

namespace {

constexpr std::size_t kRecordsPerRead = 256 * 1024 / records::kHistoryRecordSize;

}  // namespace

HistoryByName::HistoryByName(const Reading& reading)
    : file_(RecordFile(reading, store::RecordKind::History)) {
  if (!file_) return;
  const std::size_t count = file_->size() / records::kHistoryRecordSize;
  std::vector<std::uint8_t> piece(std::min(count, kRecordsPerRead) * records::kHistoryRecordSize);
  for (std::size_t first = 0; first < count; first += kRecordsPerRead) {
    const std::size_t n = std::min(kRecordsPerRead, count - first);
    const std::span<std::uint8_t> read(piece.data(), n * records::kHistoryRecordSize);
    file_->read(read, std::uint64_t{first} * records::kHistoryRecordSize);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string_view name = records::StoredView(
          read.subspan(i * records::kHistoryRecordSize, records::kHistoryRecordSize),
          records::history::childName);
      if (runs_.empty() || names_.back() != name) {
        names_.emplace_back(name);
        runs_.push_back({static_cast<std::uint32_t>(names_.size() - 1),
                         static_cast<std::uint32_t>(first + i), 0});
      }
      ++runs_.back().count;
    }
  }
  std::ranges::stable_sort(runs_, std::ranges::less{},
                           [&](const Run& run) -> const std::string& { return names_[run.name]; });
}

std::vector<records::HistoryRecord> HistoryByName::of(std::string_view name) const {
  std::vector<records::HistoryRecord> entries;
  const auto runName = [&](const Run& run) -> std::string_view { return names_[run.name]; };
  for (const Run& run : std::ranges::equal_range(runs_, name, std::ranges::less{}, runName)) {
    const std::size_t at = entries.size();
    for (std::uint32_t k = 0; k < run.count; ++k)
      entries.emplace_back(records::HistoryRecord::Unfilled{});
    file_->read({reinterpret_cast<std::uint8_t*>(entries.data() + at),
                 std::size_t{run.count} * records::kHistoryRecordSize},
                std::uint64_t{run.first} * records::kHistoryRecordSize);
  }
  return entries;
}

std::vector<Payment> PaymentsOfChild(const HistoryByName& history,
                                     const records::ChildRecord& child) {
  DataSet own;
  own.history = history.of(records::StoredView(child.bytes(), records::child::childName));
  IndexHistory(own);
  return PaymentsOf(own, child);
}

}  // namespace xfer
