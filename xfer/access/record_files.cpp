/*
 * Turns the files of a reading into vectors of records, and records back into bytes. Child records
 * and payment history pass through RecordFile, which refuses a size that leaves a part record, and
 * then through AppendUnfilled, which reads the bytes straight over newly added elements. Visits go
 * to the attendance parser as raw bytes instead. Sorting orders pointers first and then moves the
 * records within their own buffer, so no second copy of the records is made.
 */
#include "xfer/access/record_files.h"

#include <array>
#include <cstring>

#include "platform/present_memory.h"
#include "platform/run_error.h"
#include "records/attendance_file.h"
#include "records/roster.h"
#include "xfer/access/data_folder.h"
#include "xfer/access/found_data_file.h"
#include "xfer/base/failure.h"

namespace xfer {

namespace {

// The records are their bytes back to back, so a file is read straight into a vector.
static_assert(sizeof(records::ChildRecord) == records::kChildRecordSize);
static_assert(sizeof(records::HistoryRecord) == records::kHistoryRecordSize);

// Grows the vector first, then reads the file over the new elements in one go; records already in
// `into` stay ahead of them. The division drops a part record silently, so the size has to be
// checked by RecordFile beforehand.
template <class Record>
void AppendUnfilled(const StoredFile& file, std::vector<Record>& into) {
  const std::size_t count = file.size() / sizeof(Record);
  const std::size_t first = into.size();
  into.reserve(first + count);
  // The advice is given on the final buffer before the loop below writes to it. Because of the
  // reserve the loop cannot reallocate, which would leave the advice on abandoned memory.
  platform::AdviseHugePages(into.data() + first, count * sizeof(Record));
  for (std::size_t i = 0; i < count; ++i) into.emplace_back(typename Record::Unfilled{});
  file.read({reinterpret_cast<std::uint8_t*>(into.data() + first), count * sizeof(Record)});
}

template <class Record>
std::span<const std::uint8_t> BytesOf(std::span<const Record> records) {
  return {reinterpret_cast<const std::uint8_t*>(records.data()), records.size_bytes()};
}

}  // namespace

const StoredFile* RecordFile(const Reading& reading, store::RecordKind kind) {
  const StoredFile* file = reading.file(kind);
  const std::size_t recordSize = store::RecordSizeOf(kind);
  // A missing file passes through as nullptr, and an empty one passes as zero records.
  if (file && file->size() % recordSize != 0) {
    throw Failure::InDataFile(
        reading.path(kind).string(), platform::err::ShortRead,
        "the file is not a whole number of " + std::to_string(recordSize) + "-byte records (" +
            std::to_string(file->size()) +
            " bytes); run \"xfer4 check\" to see the damage and restore a backup");
  }
  return file;
}

void AppendRecords(const StoredFile& file, std::vector<records::ChildRecord>& into) {
  AppendUnfilled(file, into);
}

void AppendRecords(const StoredFile& file, std::vector<records::HistoryRecord>& into) {
  AppendUnfilled(file, into);
}

std::optional<std::vector<records::ChildRecord>> ReadChildRecords(const Reading& reading,
                                                                  store::RecordKind kind) {
  const auto* file = RecordFile(reading, kind);
  // A missing file and an empty one stay distinct here, nullopt against an empty vector;
  // ReadHistory gives an empty vector for both.
  if (!file) return std::nullopt;
  std::vector<records::ChildRecord> children;
  AppendRecords(*file, children);
  return children;
}

std::vector<records::HistoryRecord> ReadHistory(const Reading& reading) {
  std::vector<records::HistoryRecord> history;
  if (const auto* file = RecordFile(reading, store::RecordKind::History))
    AppendRecords(*file, history);
  return history;
}

records::AttendanceReading ReadVisits(const Reading& reading) {
  const auto bytes = reading.bytes(store::RecordKind::Attendance);
  if (!bytes) return {};
  return records::ReadAttendance(*bytes);
}

void SortAsBrelo(std::vector<records::ChildRecord>& children) {
  const std::span<std::uint8_t> image(reinterpret_cast<std::uint8_t*>(children.data()),
                                      children.size() * sizeof(records::ChildRecord));
  // The pointers lead into the vector's own storage, so it must not be resized before the sort has
  // finished.
  std::vector<const std::uint8_t*> order;
  order.reserve(children.size());
  for (const records::ChildRecord& child : children) order.push_back(child.bytes().data());
  SortInPlaceAsBrelo(image, std::move(order));
}

void SortInPlaceAsBrelo(std::span<std::uint8_t> image, std::vector<const std::uint8_t*> order) {
  constexpr std::size_t kSize = records::kChildRecordSize;
  records::SortNodesByName(order, true);
  // Each record moves once to its place, following the cycles of the order: position i
  // takes the record order[i] points at.
  const auto at = [&](std::size_t i) { return image.data() + i * kSize; };
  std::vector<bool> placed(order.size(), false);
  std::array<std::uint8_t, kSize> held;
  // For example, with order pointing at records 2, 0, 1: record 0 is held, place 0 takes record 2,
  // place 2 takes record 1, and place 1, whose record is the start of the cycle, takes the held
  // copy. Without `held` the first copy would destroy record 0.
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (placed[start]) continue;
    if (order[start] == at(start)) continue;  // in its place already, as in a sorted file
    std::memcpy(held.data(), at(start), kSize);
    std::size_t to = start;
    for (;;) {
      placed[to] = true;
      const auto from = static_cast<std::size_t>(order[to] - image.data()) / kSize;
      if (from == start) break;
      std::memcpy(at(to), at(from), kSize);
      to = from;
    }
    std::memcpy(at(to), held.data(), kSize);
  }
}

// A view only: it is valid as long as the records stay where they are, while FileBytes makes a
// copy of its own.
std::span<const std::uint8_t> RecordBytes(std::span<const records::ChildRecord> children) {
  return BytesOf(children);
}

std::vector<std::uint8_t> FileBytes(std::span<const records::ChildRecord> children) {
  const auto bytes = BytesOf(children);
  return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> FileBytes(std::span<const records::HistoryRecord> history) {
  const auto bytes = BytesOf(history);
  return {bytes.begin(), bytes.end()};
}

}  // namespace xfer
