/*
 * Opens the database and hands back the column problems the store finds. Both a failed open and a
 * failed check throw with the caller's exit code, so an empty list means the check ran and found
 * nothing.
 */
#include "xfer/access/database_check.h"

#include "store/pg_column_check.h"
#include "store/pg_store.h"
#include "xfer/access/record_source.h"
#include "xfer/base/failure.h"

namespace xfer {

std::vector<std::string> ColumnProblems(const std::string& conninfo, int unreadableExitCode) {
  auto database = store::PgStore::Open(conninfo, kProgramName);
  if (!database) throw Failure::Told(database.message(), unreadableExitCode);
  auto problems = store::CheckTypedColumns(database->connection());
  if (!problems) throw Failure::Told(problems.message(), unreadableExitCode);
  return std::move(*problems);
}

}  // namespace xfer
