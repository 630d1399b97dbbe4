// The visits in the database's attendance table: each change is one transaction that
// decides on the visits as they are and appends their records, holding the table for itself
// (readers go on) while it numbers and writes them, so that two doors signing in at once are
// taken one after the other. A change of one child reads that child's visits alone, and lets
// the table go before its commit is on the disk: it returns once it is there.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
  platform::Outcome<std::vector<records::Visit>> changeVisitsOf(
      const Scope& scope, const VisitsDecision& decide) override;
  // The same inside a transaction of the caller's that took kLockAttendance: a change of
  // the visits made in one step with others.
  platform::Outcome<std::vector<records::Visit>> changeInTransaction(const VisitsDecision& decide);

 private:
  // A scope's visits as read at one moment, with what tells whether they changed since.
  struct ScopeReading {
    records::AttendanceFold fold;
    std::optional<std::string> name;    // the child's, as the table holds it
    std::vector<std::uint32_t> visits;  // the ids of those read
    std::int64_t rewrites = 0;          // records changed or removed so far
    std::int64_t last = 0;              // the number of records then
  };

  platform::Outcome<records::AttendanceFold> fold();
  // The fold that keeps what `recent(from)` gives, read from the last index that serves
  // `from`, what it lists and the records from its stretch on; none when no sound index
  // serves it. Inside a transaction of the caller's.
  platform::Outcome<std::optional<records::AttendanceFold>> indexedFold(
      const platform::CalendarDate& from);
  // None when a record of the scope cannot be read as a visit: the whole reading decides.
  platform::Outcome<std::optional<ScopeReading>> readScope(const Scope& scope);
  // Appends the records of `visits` decided on `now` after the first `records`, numbering
  // the new ones, each visit's reason after it when `now` holds another; the number of the
  // last record then.
  platform::Outcome<std::int64_t> append(const records::AttendanceFold& now,
                                         std::vector<records::Visit>& visits, std::int64_t records);
  // Under the table's lock, before a change's records follow the first `records` (decided
  // on `now`): the index record of the day recent visits were last looked at for, as the
  // folder's first change of a day writes it, when the table holds none of that day or a
  // later one; the number of records then.
  platform::Outcome<std::int64_t> leadWithIndex(const records::AttendanceFold& now,
                                                std::int64_t records);
  // Returns once what this connection committed before is on the server's disk; `record`
  // is a record it appended.
  platform::Outcome<> waitForDisk(std::int64_t record);

  PgConnection& connection_;
  // The latest day recent visits were looked at for: the day an index written next is for.
  std::optional<platform::CalendarDate> day_;
  // The day of the latest index record the table was seen to hold (or given), so that a
  // door asks once a day; forgotten when a change fails.
  std::optional<platform::CalendarDate> indexed_;
};

}  // namespace store
