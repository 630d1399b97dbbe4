#include "store/pg_read_all.h"

#include <cstring>
#include <string>

#include "store/pg_rows.h"
#include "store/store_messages.h"

namespace store {

namespace {

// Rows of (order, record bytes) of a table, in its order, each record `size` bytes long;
// `into` gets each record's bytes.
template <typename Into>
platform::Outcome<std::vector<std::int64_t>> ReadOrdered(PgConnection& connection,
                                                         const std::string& sql, std::size_t size,
                                                         Into into) {
  auto rows = connection.run(sql, {}, PgResults::Binary);
  if (!rows.ok()) return ReadFailure(rows.failure);
  std::vector<std::int64_t> orders;
  orders.reserve(static_cast<std::size_t>(rows.value->rows()));
  for (int row = 0; row < rows.value->rows(); ++row) {
    const auto bytes = rows.value->binaryBytes(row, 1);
    if (bytes.size() != size)
      return platform::Failure{"the database holds a record of the wrong size"};
    orders.push_back(rows.value->number(row, 0));
    into(bytes);
  }
  return orders;
}

template <typename Record>
auto AppendTo(std::vector<Record>& records) {
  return [&records](std::span<const std::uint8_t> bytes) {
    Record record{};
    std::memcpy(record.bytes().data(), bytes.data(), bytes.size());
    records.push_back(record);
  };
}

}  // namespace

platform::Outcome<StoreRows> ReadAllRows(PgConnection& connection) {
  StoreRows read;
  StoreContents& contents = read.contents;
  for (const Shelf shelf : {Shelf::Roster, Shelf::Archive}) {
    const PgValue values[] = {PgValue::Text(ShelfName(shelf))};
    auto rows = connection.run(
        "SELECT child_id, file_order, record FROM child WHERE shelf = $1 ORDER BY file_order",
        values, PgResults::Binary);
    if (!rows.ok()) return ReadFailure(rows.failure);
    auto& into = shelf == Shelf::Roster ? contents.children : contents.archived;
    for (int row = 0; row < rows.value->rows(); ++row) {
      const auto bytes = rows.value->binaryBytes(row, 2);
      if (bytes.size() != records::kChildRecordSize)
        return platform::Failure{"the database holds a child record of the wrong size"};
      records::ChildRecord child(records::ChildRecord::Unfilled{});
      std::memcpy(child.bytes().data(), bytes.data(), bytes.size());
      into.push_back(child);
      read.children.push_back({rows.value->number(row, 0), shelf, rows.value->number(row, 1)});
    }
  }
  auto history = ReadOrdered(
      connection, "SELECT history_order, record FROM payment_history ORDER BY history_order",
      records::kHistoryRecordSize, [&](std::span<const std::uint8_t> bytes) {
        contents.history.push_back(records::HistoryRecord::FromBytes(bytes));
      });
  if (!history) return history.failure();
  read.historyOrders = std::move(*history);
  auto providers =
      ReadOrdered(connection, "SELECT file_order, record FROM provider ORDER BY file_order",
                  records::ProviderRecord::kSize, AppendTo(contents.providers));
  if (!providers) return providers.failure();
  auto notes =
      ReadOrdered(connection, "SELECT file_order, record FROM invoice_notes ORDER BY file_order",
                  records::NotesRecord::kSize, AppendTo(contents.notes));
  if (!notes) return notes.failure();
  auto attendance =
      ReadOrdered(connection, "SELECT record_order, record FROM attendance ORDER BY record_order",
                  records::kAttendanceRecordSize, [&](std::span<const std::uint8_t> bytes) {
                    records::AttendanceBytes record{};
                    std::memcpy(record.data(), bytes.data(), bytes.size());
                    contents.attendance.push_back(record);
                  });
  if (!attendance) return attendance.failure();
  read.attendanceOrders = std::move(*attendance);
  return read;
}

}  // namespace store
