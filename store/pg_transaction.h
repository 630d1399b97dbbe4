// A transaction on a connection: begun, then committed, or rolled back on any failure so
// that the connection is never left inside a transaction that failed. A connection lost at
// COMMIT leaves it unknown whether a change was stored, and the words say so; a read that
// loses it there lost only the read.
#pragma once

#include <string_view>

#include "platform/outcome.h"
#include "store/pg_connection.h"

namespace store {

// What a transaction does, for the words of its failures.
enum class Transaction { Change, Read };

// Sends `begin` ("BEGIN" and the statements that open the transaction, such as its
// locks); a failure rolls back what it began.
platform::Outcome<> BeginTransaction(PgConnection& connection, Transaction kind,
                                     std::string_view begin = "BEGIN");
// Ends the open transaction without storing anything; nothing to do on a broken connection
// (the server rolled it back).
void RollBack(PgConnection& connection);
platform::Outcome<> CommitTransaction(PgConnection& connection, Transaction kind);

// Runs `body` in one transaction: committed when it succeeds, rolled back otherwise.
template <typename Body>
platform::Outcome<> InTransaction(PgConnection& connection, Transaction kind, Body body,
                                  std::string_view begin = "BEGIN") {
  if (auto began = BeginTransaction(connection, kind, begin); !began) return began;
  platform::Outcome<> done = body();
  if (!done) {
    RollBack(connection);
    return done;
  }
  return CommitTransaction(connection, kind);
}

}  // namespace store
