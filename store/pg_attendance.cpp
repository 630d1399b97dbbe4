#include "store/pg_attendance.h"

#include "store/pg_rows.h"
#include "store/pg_transaction.h"
#include "store/store_messages.h"

namespace store {

platform::Outcome<records::AttendanceFold> PgAttendance::fold() {
  auto rows =
      connection_.run("SELECT record FROM attendance ORDER BY record_order", {}, PgResults::Binary);
  if (!rows.ok()) return ReadFailure(rows.failure);
  records::AttendanceFold fold;
  for (int row = 0; row < rows.value->rows(); ++row) {
    auto record = RecordFromRow<records::AttendanceBytes>(rows.value->binaryBytes(row, 0));
    if (!record) return record.failure();
    fold.add(*record);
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

platform::Outcome<std::vector<records::Visit>> PgAttendance::changeVisits(
    const VisitsDecision& decide) {
  std::vector<records::Visit> made;
  auto changed = InTransaction(
      connection_, Transaction::Change,
      [&]() -> platform::Outcome<> {
        auto now = fold();
        if (!now) return now.failure();
        auto visits = decide(*now);
        if (!visits) return visits.failure();
        // A new visit is numbered by the place of its record.
        const std::uint64_t records = now->reading().wholeRecords;
        const auto appended = records::ChangeRecords(*now, *visits, records);
        for (std::size_t k = 0; k < appended.size(); ++k) {
          const auto order = static_cast<std::int64_t>(records + k) + 1;
          if (auto inserted = InsertAttendance(connection_, order, appended[k]); !inserted)
            return inserted;
        }
        made = std::move(*visits);
        return {};
      },
      "BEGIN; LOCK TABLE attendance IN SHARE ROW EXCLUSIVE MODE");
  if (!changed) return changed.failure();
  return made;
}

}  // namespace store
