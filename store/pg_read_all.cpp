/*
 * Reads the store's tables whole, one binary COPY after another on the same connection, into the
 * lists of StoreContents. Children are read by a query for each shelf, since their rows carry an
 * id besides the order; the other kinds go through ReadOrdered, which returns the order numbers
 * beside the records. The first failure ends the reading and nothing read so far is returned.
 */
#include "store/pg_read_all.h"

#include <string>

#include "store/pg_billing.h"
#include "store/pg_copy.h"
#include "store/pg_rows.h"
#include "store/store_messages.h"

namespace store {

namespace {

// Rows of (order, record bytes) of a table, in its order: the records, each put `into` the
// list, and their places in the order.
template <typename Record>
platform::Outcome<std::vector<std::int64_t>> ReadOrdered(PgConnection& connection,
                                                         const std::string& select,
                                                         std::vector<Record>& into) {
  // Grows in step with `into`: when that list starts empty, orders[i] is the place of into[i].
  // After a failure `into` may already hold the records before the bad row.
  std::vector<std::int64_t> orders;
  auto read = CopyRowsOut(connection, "COPY (" + select + ") TO STDOUT (FORMAT binary)",
                          [&](CopyFields fields) -> platform::Outcome<> {
                            // Checked before the fields are indexed; a select passed in has to
                            // give the order first and the record second.
                            if (fields.size() != 2) return platform::Failure{"unexpected rows"};
                            auto record = RecordFromRow<Record>(fields[1]);
                            if (!record) return record.failure();
                            orders.push_back(BinaryNumber(fields[0]));
                            into.push_back(*record);
                            return {};
                          });
  if (!read) return read.failure();
  return orders;
}

}  // namespace

platform::Outcome<StoreRows> ReadAllRows(PgConnection& connection) {
  StoreRows read;
  StoreContents& contents = read.contents;
  // Both shelves add to the one list read.children, so the roster has to come first. With 3
  // children on the roster and 2 archived, children[3] is the row of archived[0].
  for (const Shelf shelf : {Shelf::Roster, Shelf::Archive}) {
    auto& into = shelf == Shelf::Roster ? contents.children : contents.archived;
    // The shelf's name is the program's own word, never typed.
    auto children = CopyRowsOut(
        connection,
        std::string("COPY (SELECT child_id, file_order, record FROM child WHERE shelf = '") +
            ShelfName(shelf) + "' ORDER BY file_order) TO STDOUT (FORMAT binary)",
        [&](CopyFields fields) -> platform::Outcome<> {
          if (fields.size() != 3) return platform::Failure{"unexpected rows"};
          auto child = RecordFromRow<records::ChildRecord>(fields[2]);
          if (!child) return child.failure();
          into.push_back(*child);
          read.children.push_back({BinaryNumber(fields[0]), shelf, BinaryNumber(fields[1])});
          return {};
        });
    if (!children) return children.failure();
  }
  auto history = ReadOrdered(
      connection, "SELECT history_order, record FROM payment_history ORDER BY history_order",
      contents.history);
  if (!history) return history.failure();
  // Order numbers are kept for history and attendance alone; for the other kinds ReadOrdered's
  // result serves only to tell success from failure.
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
  // A billed entry's detail record after its entry's, as the entries file holds them.
  auto entries = ReadOrdered(connection,
                             "SELECT entry, record FROM (SELECT entry, 0 AS part, record FROM "
                             "ledger_entry UNION ALL SELECT entry, 1, billed_record FROM "
                             "ledger_entry WHERE billed_record IS NOT NULL) r ORDER BY entry, part",
                             contents.entries);
  // A billed entry 7 gives two records, part 0 and then part 1, so contents.entries can be longer
  // than the table has rows.
  if (!entries) return entries.failure();
  // The same select serves the billing kind in pg_reading.cpp, so a change of its columns or order
  // reaches both.
  auto billing = ReadOrdered(connection, kBillingRecordsSelect, contents.billing);
  if (!billing) return billing.failure();
  return read;
}

}  // namespace store
