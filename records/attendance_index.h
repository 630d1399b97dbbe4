// The attendance file's second kind of record, the index: it lets the door's first look
// read the records it lists and the file from the index's `from` to the end instead of the
// whole year, for the index's day or a later one. Its date in is empty, so no reader takes
// it for a visit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "records/attendance_record.h"

namespace records {

namespace attendance_index {
constexpr StringField tag{35, 5};         // "INDEX", where a visit holds its time in
constexpr StringField day{41, 8};         // picture digits MMDDYYYY
constexpr std::size_t listed = 56;        // up to kMostListed 32-bit record numbers
constexpr std::size_t listedCount = 108;  // how many of them are used
constexpr std::size_t from = 110;         // 32-bit: the first record of the stretch
constexpr std::size_t kMostListed = 13;
}  // namespace attendance_index

AttendanceBytes IndexRecordOf(const AttendanceIndex& index);
// Whether the record is of the index kind at all (sound or not).
bool IsIndexRecord(std::span<const std::uint8_t> record);
// The index record number `at` holds; none when it is not one or its values cannot hold
// there (a day that is no date, a stretch or a listed record past itself).
std::optional<AttendanceIndex> IndexOfRecord(std::span<const std::uint8_t> record,
                                             std::uint64_t at);

}  // namespace records
