#include "store/pg_attendance.h"

#include "store/pg_columns.h"
#include "store/store_messages.h"

namespace store {

platform::Outcome<records::AttendanceFold> PgAttendance::fold() {
  auto rows = connection_.run("SELECT record FROM attendance ORDER BY record_order");
  if (!rows.ok()) return ReadFailure(rows.failure);
  records::AttendanceFold fold;
  for (int row = 0; row < rows.value->rows(); ++row) {
    const auto bytes = rows.value->bytes(row, 0);
    if (bytes.size() != records::kAttendanceRecordSize)
      return platform::Failure{"the database holds an attendance record of the wrong size"};
    fold.add(bytes);
  }
  return fold;
}

platform::Outcome<records::AttendanceReading> PgAttendance::read() {
  auto visits = fold();
  if (!visits) return visits.failure();
  return visits->reading();
}

platform::Outcome<std::vector<records::Visit>> PgAttendance::recent(
    const platform::CalendarDate& from) {
  auto visits = fold();
  if (!visits) return visits.failure();
  return visits->recent(from);
}

platform::Outcome<records::Visit> PgAttendance::change(const Decision& decide) {
  const auto rollBack = [&] {
    if (!connection_.broken()) (void)connection_.runScript("ROLLBACK");
  };
  auto began = connection_.runScript("BEGIN; LOCK TABLE attendance IN SHARE ROW EXCLUSIVE MODE");
  if (!began.ok()) {
    // A lock not granted in time leaves the transaction open, refusing every later statement.
    rollBack();
    return ChangeFailure(began.failure);
  }
  auto now = fold();
  if (!now) {
    rollBack();
    return now.failure();
  }
  auto visit = decide(*now);
  if (!visit) {
    rollBack();
    return visit;
  }
  const std::uint64_t records = now->reading().wholeRecords;
  if (visit->id == records::Visit::kNewVisit) visit->id = static_cast<std::uint32_t>(records);
  static const std::string fixed[] = {"record_order"};
  const PgColumns columns = AttendanceColumns(records::AttendanceRecordOf(*visit, visit->id));
  std::vector<PgValue> values{PgValue::Number(static_cast<std::int64_t>(records) + 1)};
  values.insert(values.end(), columns.values.begin(), columns.values.end());
  auto inserted = connection_.run(InsertStatement("attendance", fixed, columns), values);
  if (!inserted.ok()) {
    rollBack();
    return ChangeFailure(inserted.failure);
  }
  auto committed = connection_.runScript("COMMIT");
  if (!committed.ok()) {
    if (committed.failure.kind == PgFailure::Lost)
      return platform::Failure{LostDuringCommitMessage()};
    return ChangeFailure(committed.failure);
  }
  return visit;
}

}  // namespace store
