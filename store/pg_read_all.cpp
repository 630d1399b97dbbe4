#include "store/pg_read_all.h"

#include <string>

#include "store/pg_rows.h"
#include "store/store_messages.h"

namespace store {

namespace {

// Rows of (order, record bytes) of a table, in its order: the records, each put `into` the
// list, and their places in the order.
template <typename Record>
platform::Outcome<std::vector<std::int64_t>> ReadOrdered(PgConnection& connection,
                                                         const std::string& sql,
                                                         std::vector<Record>& into) {
  auto rows = connection.run(sql, {}, PgResults::Binary);
  if (!rows.ok()) return ReadFailure(rows.failure);
  std::vector<std::int64_t> orders;
  orders.reserve(static_cast<std::size_t>(rows.value->rows()));
  into.reserve(into.size() + orders.capacity());
  for (int row = 0; row < rows.value->rows(); ++row) {
    auto record = RecordFromRow<Record>(rows.value->binaryBytes(row, 1));
    if (!record) return record.failure();
    orders.push_back(rows.value->number(row, 0));
    into.push_back(*record);
  }
  return orders;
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
      auto child = RecordFromRow<records::ChildRecord>(rows.value->binaryBytes(row, 2));
      if (!child) return child.failure();
      into.push_back(*child);
      read.children.push_back({rows.value->number(row, 0), shelf, rows.value->number(row, 1)});
    }
  }
  auto history = ReadOrdered(
      connection, "SELECT history_order, record FROM payment_history ORDER BY history_order",
      contents.history);
  if (!history) return history.failure();
  read.historyOrders = std::move(*history);
  auto providers =
      ReadOrdered(connection, "SELECT file_order, record FROM provider ORDER BY file_order",
                  contents.providers);
  if (!providers) return providers.failure();
  auto notes =
      ReadOrdered(connection, "SELECT file_order, record FROM invoice_notes ORDER BY file_order",
                  contents.notes);
  if (!notes) return notes.failure();
  auto attendance =
      ReadOrdered(connection, "SELECT record_order, record FROM attendance ORDER BY record_order",
                  contents.attendance);
  if (!attendance) return attendance.failure();
  read.attendanceOrders = std::move(*attendance);
  auto families =
      ReadOrdered(connection, "SELECT family_order, record FROM family ORDER BY family_order",
                  contents.families);
  if (!families) return families.failure();
  auto entries = ReadOrdered(connection, "SELECT entry, record FROM ledger_entry ORDER BY entry",
                             contents.entries);
  if (!entries) return entries.failure();
  return read;
}

}  // namespace store
