// Rows of BRELO's tables as every database writer writes and reads them: a child's shelf,
// a row's values, the rows of each kind of record, and a record from a row's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/outcome.h"
#include "records/attendance_record.h"
#include "records/child_record.h"
#include "records/payment_history.h"
#include "store/data_store.h"
#include "store/pg_columns.h"
#include "store/pg_connection.h"

namespace store {

// The `shelf` column's value: "roster" or "archive".
const char* ShelfName(Shelf shelf);

// The values of a row: the fixed ones first, then the record's columns.
std::vector<PgValue> RowValues(std::vector<PgValue> fixed, const PgColumns& columns);

// The child's payment rows, one per used slot from slot 1 up to the first free one, in
// place of the ones stored.
platform::Outcome<> WritePayments(PgConnection& connection, std::int64_t childId,
                                  const records::ChildRecord& child);

// A new child row with its payment rows, at `order` of the file order or else after every
// child there is: the row's id.
platform::Outcome<std::int64_t> InsertChild(PgConnection& connection, Shelf shelf,
                                            const records::ChildRecord& record,
                                            std::optional<std::int64_t> order = {});
// A payment history entry after every one there is.
platform::Outcome<> InsertHistory(PgConnection& connection, const records::HistoryRecord& entry);
// A provider's or the invoice notes' row (as its columns) at `order` of the table's order.
platform::Outcome<> InsertSmall(PgConnection& connection, std::string_view table,
                                std::int64_t order, const PgColumns& columns);
// An attendance record at `order` of the visits' order.
platform::Outcome<> InsertAttendance(PgConnection& connection, std::int64_t order,
                                     const records::AttendanceBytes& record);

// Every record of `contents` into tables that hold none, a table at a time with COPY, in
// the order `contents` lists them (the roster's children before the archive's).
platform::Outcome<> CopyContentsIn(PgConnection& connection, const StoreContents& contents);

// The record a row's bytes hold; a failure naming the kind of record when they are not
// one record long. For child, history, provider, notes and attendance records.
template <typename Record>
platform::Outcome<Record> RecordFromRow(std::span<const std::uint8_t> bytes);
// The same for a child record, put into `into` where it is rather than copied out of a
// result (a reading of every child copies each record once).
platform::Outcome<> FillFromRow(std::span<const std::uint8_t> bytes, records::ChildRecord& into);

}  // namespace store
