/*
 * Finds a child's payment history by name without holding the file in memory. The constructor
 * reads the file once and keeps only runs, stretches of neighbouring records with one name, sorted
 * by that name. of() searches the runs and copies the entries from a window that readAhead fills,
 * so asking for names in sorted order lets one read serve many calls. The window changes inside
 * const methods, so threads must not share an object without a lock.
 */
#include "xfer/operations/history_by_name.h"

#include <algorithm>

#include "records/data_files.h"
#include "xfer/access/record_files.h"

namespace xfer {

namespace {

constexpr std::size_t kRecordsPerRead = 256 * 1024 / records::kHistoryRecordSize;
// The entries read ahead for the names to come: about a mebibyte.
constexpr std::size_t kRecordsAhead = 1024 * 1024 / records::kHistoryRecordSize;

}  // namespace

// Without a history file there are no runs, so of() returns before anything touches file_.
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
      // Names A, A, B, A give three runs: A from record 0 with 2, B from 2 with 1, A from 3 with
      // 1.
      if (runs_.empty() || names_.back() != name) {
        names_.emplace_back(name);
        runs_.push_back({static_cast<std::uint32_t>(names_.size() - 1),
                         static_cast<std::uint32_t>(first + i), 0});
      }
      ++runs_.back().count;
    }
  }
  // Stable, so that runs of one name stay in file order, and of() returns their entries in that
  // order.
  std::ranges::stable_sort(runs_, std::ranges::less{},
                           [&](const Run& run) -> const std::string& { return names_[run.name]; });
}

// Takes the runs from `first` to `end` whatever their size, then further runs while the total
// stays within kRecordsAhead.
void HistoryByName::readAhead(std::size_t first, std::size_t end) const {
  std::vector<std::uint64_t> records;
  aheadAt_.clear();
  std::size_t run = first;
  for (; run < runs_.size() && (run < end || records.size() + runs_[run].count <= kRecordsAhead);
       ++run) {
    // Where the run starts in ahead_: runs of 2, 1 and 4 entries start at 0, 2 and 6.
    aheadAt_.push_back(records.size());
    for (std::uint32_t k = 0; k < runs_[run].count; ++k) records.push_back(runs_[run].first + k);
  }
  ahead_.clear();
  ahead_.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    ahead_.emplace_back(records::HistoryRecord::Unfilled{});
  file_->readRecords(records, {reinterpret_cast<std::uint8_t*>(ahead_.data()),
                               records.size() * records::kHistoryRecordSize});
  aheadFirst_ = first;
  aheadEnd_ = run;
}

std::vector<records::HistoryRecord> HistoryByName::of(std::string_view name) const {
  std::vector<records::HistoryRecord> entries;
  const auto runName = [&](const Run& run) -> std::string_view { return names_[run.name]; };
  const auto found = std::ranges::equal_range(runs_, name, std::ranges::less{}, runName);
  const auto first = static_cast<std::size_t>(found.begin() - runs_.begin());
  const auto end = static_cast<std::size_t>(found.end() - runs_.begin());
  if (first == end) return entries;
  if (first < aheadFirst_ || end > aheadEnd_) readAhead(first, end);
  for (std::size_t run = first; run < end; ++run) {
    const auto from = ahead_.begin() + static_cast<std::ptrdiff_t>(aheadAt_[run - aheadFirst_]);
    entries.insert(entries.end(), from, from + runs_[run].count);
  }
  return entries;
}

std::vector<Payment> PaymentsOfChild(const HistoryByName& history,
                                     const records::ChildRecord& child) {
  // A data set with this child's entries alone, so the usual indexing works without the whole
  // history.
  DataSet own;
  own.history = history.of(records::StoredView(child.bytes(), records::child::childName));
  IndexHistory(own);
  return PaymentsOf(own, child);
}

}  // namespace xfer
