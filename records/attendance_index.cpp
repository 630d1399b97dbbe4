/*
 * Turns an index into a record of a visit's size and back. Writing leaves the child name and date
 * in empty and puts a tag where a visit has its time in. Reading takes nothing on trust: the tag,
 * the day, the count and each record number have to fit the place where the record stands.
 */
#include "records/attendance_index.h"

namespace records {

namespace ix = attendance_index;

namespace {

constexpr std::string_view kTag = "INDEX";

}  // namespace

AttendanceBytes IndexRecordOf(const AttendanceIndex& index) {
  AttendanceBytes r;
  r.fill(0x20);
  StoreCut(r, attendance::childName, "");
  StoreCut(r, attendance::dateIn, "");
  StoreCut(r, ix::tag, kTag);
  StoreCut(r, ix::day, platform::DigitsText(index.day));
  // More numbers than the record has room for are dropped here, so the caller has to move `from`
  // back to cover them, as indexFor does.
  const std::size_t count = std::min(index.listed.size(), ix::kMostListed);
  for (std::size_t k = 0; k < count; ++k) StoreUint32(r, ix::listed + 4 * k, index.listed[k]);
  r[ix::listedCount] = static_cast<std::uint8_t>(count);
  StoreUint32(r, ix::from, index.from);
  return r;
}

bool IsIndexRecord(std::span<const std::uint8_t> record) {
  return record.size() == kAttendanceRecordSize && record[attendance::dateIn.offset] == 0 &&
         StoredView(record, ix::tag) == kTag;
}

std::optional<AttendanceIndex> IndexOfRecord(std::span<const std::uint8_t> record,
                                             std::uint64_t at) {
  if (!IsIndexRecord(record)) return std::nullopt;
  const auto day = platform::DigitsDate(StoredView(record, ix::day));
  const std::size_t count = record[ix::listedCount];
  if (!day || count > ix::kMostListed) return std::nullopt;
  AttendanceIndex index{*day, ReadUint32(record, ix::from), {}};
  // Equal is allowed: with nothing left over, the stretch begins at the index record itself.
  if (index.from > at) return std::nullopt;
  for (std::size_t k = 0; k < count; ++k) {
    index.listed.push_back(ReadUint32(record, ix::listed + 4 * k));
    if (index.listed.back() >= at) return std::nullopt;
  }
  return index;
}

}  // namespace records
