// The office's changes to any visit of any day, each one change decided on the visits as
// they are then (under the attendance file's lock, or in the database's transaction), and
// the door's closing of a visit left open on an earlier day.
#pragma once

#include <optional>
#include <string>

#include "records/attendance_store.h"

namespace records {

// Each change below is also given as its decision on the visits `now`, for a caller that
// picks the visit under the same lock (AddedVisit, CorrectedVisit, VoidedVisit).

// A visit typed in afterwards (from a paper sheet), flagged as corrected; the reason may be
// empty.
struct VisitEntry {
  std::string childName;
  Moment in;
  std::optional<Moment> out;
  std::string broughtBy;
  std::string collectedBy;
};
platform::Outcome<Visit> AddVisit(AttendanceStore& store, const VisitEntry& entry,
                                  const std::string& reason);
platform::Outcome<Visit> AddedVisit(const AttendanceFold& now, const VisitEntry& entry,
                                    const std::string& reason);

// New times (and people) of visit `visitId`; `out` none opens it again, and clears who
// collected the child. Needs a reason.
struct VisitCorrection {
  Moment in;
  std::optional<Moment> out;
  std::optional<std::string> broughtBy;    // none keeps it
  std::optional<std::string> collectedBy;  // none keeps it (while a time out stays)
};
platform::Outcome<Visit> CorrectVisit(AttendanceStore& store, std::uint32_t visitId,
                                      const VisitCorrection& correction, const std::string& reason);
platform::Outcome<Visit> CorrectedVisit(const AttendanceFold& now, std::uint32_t visitId,
                                        const VisitCorrection& correction,
                                        const std::string& reason);

// Visit `visitId` voided: it stays on file, counted nowhere. Needs a reason.
platform::Outcome<Visit> VoidVisit(AttendanceStore& store, std::uint32_t visitId,
                                   const std::string& reason);
platform::Outcome<Visit> VoidedVisit(const AttendanceFold& now, std::uint32_t visitId,
                                     const std::string& reason);

// The door's answer when a child whose visit of an earlier day is still open comes in: that
// visit closed at `out` (flagged for the office) and the child signed in at `at`, in one
// change.
platform::Outcome<Visit> CloseEarlierAndSignIn(AttendanceStore& store, std::uint32_t earlierId,
                                               const Moment& out, const std::string& childName,
                                               const Moment& at, const std::string& broughtBy,
                                               bool notOnList);

// A visit's place among the child's visits of a day: the visit whose time in falls on
// `day`, the `number`th of them (1-based, in the order opened); with none given, the only
// one. Why there is none to choose.
platform::Outcome<Visit> VisitOfDay(const std::vector<Visit>& visits, std::string_view nameKey,
                                    const platform::CalendarDate& day, std::optional<int> number);

}  // namespace records
