// The visits in the database's attendance table: each change is one transaction that
// takes the table for itself (readers go on), decides on the visits as they are and
// appends their records, so that two doors signing in at once are taken one after the other.
#pragma once

#include "records/attendance_store.h"
#include "store/pg_connection.h"

namespace store {

inline constexpr const char* kLockAttendance = "LOCK TABLE attendance IN SHARE ROW EXCLUSIVE MODE";

class PgAttendance : public records::AttendanceStore {
 public:
  // The connection stays the caller's and must outlive this.
  explicit PgAttendance(PgConnection& connection) : connection_(connection) {}

  platform::Outcome<records::AttendanceReading> read() override;
  platform::Outcome<std::vector<records::Visit>> recent(
      const platform::CalendarDate& from) override;
  platform::Outcome<std::vector<records::Visit>> changeVisits(
      const VisitsDecision& decide) override;
  // The same inside a transaction of the caller's that took kLockAttendance: a change of
  // the visits made in one step with others.
  platform::Outcome<std::vector<records::Visit>> changeInTransaction(const VisitsDecision& decide);

 private:
  platform::Outcome<records::AttendanceFold> fold();

  PgConnection& connection_;
};

}  // namespace store
