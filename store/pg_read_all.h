// Every record of the database in one reading, with the row each came from: what a copy of
// the whole store reads, and what a change of the whole store compares with. The caller
// holds the transaction that makes it one moment.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/outcome.h"
#include "store/data_store.h"
#include "store/pg_connection.h"

namespace store {

// A child's row: its id, its shelf and its place in the file order.
struct ChildRow {
  std::int64_t id = 0;
  Shelf shelf = Shelf::Roster;
  std::int64_t order = 0;
};

struct StoreRows {
  StoreContents contents;
  std::vector<ChildRow> children;  // roster then archive, as contents lists them
  // The place of each history entry and of each attendance record in its table's order.
  std::vector<std::int64_t> historyOrders, attendanceOrders;
};

platform::Outcome<StoreRows> ReadAllRows(PgConnection& connection);

}  // namespace store
