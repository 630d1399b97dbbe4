#include "store/pg_transaction.h"

#include "store/store_messages.h"

namespace store {

namespace {

platform::Failure FailureOf(Transaction kind, const PgFailure& failure) {
  return kind == Transaction::Change ? ChangeFailure(failure) : ReadFailure(failure);
}

}  // namespace

platform::Outcome<> BeginTransaction(PgConnection& connection, Transaction kind,
                                     std::string_view begin) {
  auto began = connection.runScript(begin);
  if (began.ok()) return {};
  // A statement after BEGIN that failed (a lock not granted in time, say) leaves the
  // transaction open and refusing every later statement.
  RollBack(connection);
  return FailureOf(kind, began.failure);
}

void RollBack(PgConnection& connection) {
  if (!connection.broken()) (void)connection.runScript("ROLLBACK");
}

platform::Outcome<> CommitTransaction(PgConnection& connection, Transaction kind) {
  auto committed = connection.runScript("COMMIT");
  if (committed.ok()) return {};
  // Any end but the server's own refusal leaves it unknown whether the commit went through.
  if (kind == Transaction::Change && committed.failure.kind != PgFailure::Refused)
    return platform::Failure{LostDuringCommitMessage()};
  return FailureOf(kind, committed.failure);
}

}  // namespace store
