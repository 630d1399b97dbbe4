// The files of child records (the child file and the archive) and the payment history,
// read whole in file order straight into their records, and laid out again as bytes for a
// rewrite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "records/attendance_record.h"
#include "records/child_record.h"
#include "records/payment_history.h"
#include "xfer/access/reading.h"

namespace xfer {

// The reading's file of the kind, checked to be a data file of whole records; nullptr when
// there is no such file. Throws a data file Failure (error 100 for a partial record).
const StoredFile* RecordFile(const Reading& reading, store::RecordKind kind);
// Appends the records of a file RecordFile found.
void AppendRecords(const StoredFile& file, std::vector<records::ChildRecord>& into);
void AppendRecords(const StoredFile& file, std::vector<records::HistoryRecord>& into);

// The records of a file of child records (the child file or the archive), in file order;
// nullopt when there is no such file. Throws a data file Failure (error 100) for a size that
// is not a whole number of records.
std::optional<std::vector<records::ChildRecord>> ReadChildRecords(const Reading& reading,
                                                                  store::RecordKind kind);
// The payment history; empty when there is no history file. Throws a data file Failure likewise.
std::vector<records::HistoryRecord> ReadHistory(const Reading& reading);
// The visits of the attendance file (none when there is no file); a part record at its end,
// a write cut short, is not counted.
records::AttendanceReading ReadVisits(const Reading& reading);

// Puts the records in the order brelo4 sorts them, equal names as its sort leaves them.
void SortAsBrelo(std::vector<records::ChildRecord>& children);
// The same for the whole child records of `image`, back to back: `order` points at each
// of them once, in the order they stand for before the sort, and the records are moved
// into the sorted order where they are.
void SortInPlaceAsBrelo(std::span<std::uint8_t> image, std::vector<const std::uint8_t*> order);

// The records' bytes where they are, as a file holds them.
std::span<const std::uint8_t> RecordBytes(std::span<const records::ChildRecord> children);
std::vector<std::uint8_t> FileBytes(std::span<const records::ChildRecord> children);
std::vector<std::uint8_t> FileBytes(std::span<const records::HistoryRecord> history);

}  // namespace xfer
