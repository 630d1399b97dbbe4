// A change of the database as a whole, as xfer4's writing commands make one: a single
// transaction that first takes BRELO's tables for itself (readers go on; a workstation's
// save or sign-in waits for it and then meets the rows as the change left them), reads
// every record after that, and at the end stores only what differs. A child whose record
// stays as it was keeps its row and its version, so a workstation's open edit of it is not
// refused; a changed child's version moves on, so a save over it made from what was read
// before is refused. Nothing is stored unless commit() succeeds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/outcome.h"
#include "store/data_store.h"
#include "store/pg_connection.h"
#include "store/pg_read_all.h"

namespace store {

class PgWholeChange {
 public:
  // Begins the transaction on `connection` (which must outlive this) and takes the tables.
  static platform::Outcome<PgWholeChange> Begin(PgConnection& connection);
  ~PgWholeChange();
  PgWholeChange(PgWholeChange&& other) noexcept;
  PgWholeChange(const PgWholeChange&) = delete;
  PgWholeChange& operator=(const PgWholeChange&) = delete;
  PgWholeChange& operator=(PgWholeChange&&) = delete;

  // Every record as the tables hold it now; what store() compares with.
  platform::Outcome<StoreContents> contents();
  // Makes the tables hold `after`, writing only the rows that differ from contents().
  platform::Outcome<> store(const StoreContents& after);
  platform::Outcome<> commit();

  // A record's row in an ordered table: its place in the order.
  using Orders = std::vector<std::int64_t>;

 private:
  explicit PgWholeChange(PgConnection& connection) : connection_(&connection) {}
  platform::Outcome<> storeChildren(const StoreContents& after);

  PgConnection* connection_;
  bool open_ = true;
  StoreContents before_;
  std::vector<ChildRow> childRows_;  // roster then archive, as before_ lists them
  Orders historyOrders_, attendanceOrders_;
};

}  // namespace store
