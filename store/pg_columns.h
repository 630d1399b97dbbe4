// The typed columns of the database's tables, worked out from the records' bytes: text in
// UTF-8 without its padding, dates as dates where their digits form a real date (and the
// digits as stored beside them), money as the exact value its 6-byte real holds. The
// records' own bytes are kept beside the columns and are what is read back, so every byte
// of the data files survives; the columns are for reading in SQL, written from the same
// bytes in the same statement.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "records/attendance_record.h"
#include "records/child_record.h"
#include "records/payment_history.h"
#include "records/small_records.h"
#include "store/pg_connection.h"

namespace store {

// The columns a row of a table is written with, and the values of one record for them in
// the same order.
struct PgColumns {
  std::vector<std::string> names;
  std::vector<PgValue> values;
};

// A text field as its column holds it: UTF-8, without its padding, never past the field.
PgValue TextColumn(std::span<const std::uint8_t> record, records::StringField field);

PgColumns ChildColumns(const records::ChildRecord& child);
// A payment entry's 79 bytes (a slot of a child's record or of the payment history).
PgColumns PaymentColumns(std::span<const std::uint8_t, records::kPaymentEntrySize> entry);
PgColumns ProviderColumns(const records::ProviderRecord& provider);
PgColumns NotesColumns(const records::NotesRecord& notes);
PgColumns AttendanceColumns(const records::AttendanceBytes& record);
// The attendance table's child_name of a visit's name (records::VisitName).
PgValue AttendanceNameValue(std::string_view visitName);

// "INSERT INTO table (fixed..., columns...) VALUES ($1, ...)": the fixed columns take the
// first placeholders, the record's columns the ones after them.
std::string InsertStatement(std::string_view table, std::span<const std::string> fixed,
                            const PgColumns& columns, std::string_view returning = {});
// "col = $first, col2 = $first+1, ..." for an UPDATE.
std::string Assignments(const PgColumns& columns, int first);

}  // namespace store
