// Where the visits are kept, behind one seam: the folder's attendance file, or another
// store. Every change is made whole or not at all, and two programs changing the visits at
// once are taken one after the other, each deciding on what the other left.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/outcome.h"
#include "records/attendance_record.h"

namespace records {

class AttendanceStore {
 public:
  virtual ~AttendanceStore() = default;
  // The visits as they are now.
  virtual platform::Outcome<AttendanceReading> read() = 0;
  // The visits still open and those that ended on `from` or later: what the door shows,
  // without the cost of the whole history.
  virtual platform::Outcome<std::vector<Visit>> recent(const platform::CalendarDate& from) = 0;
  // What a change writes, decided on the visits as they are when the change is made (each
  // visit with its id, or kNewVisit for a new one; none writes nothing), or why it is not
  // made. A store may first offer the visits still open or recently ended only (the fold's
  // `keptFrom` is set); a decision refused on those is made again on them all.
  using VisitsDecision =
      std::function<platform::Outcome<std::vector<Visit>>(const AttendanceFold& now)>;
  // Takes the store for itself, decides and writes the visits, all of them or none; once
  // this returns they are kept (on disk). The written visits, with their ids, new ones
  // numbered one after the other in the order given.
  virtual platform::Outcome<std::vector<Visit>> changeVisits(const VisitsDecision& decide) = 0;

  // What a change of one child's visits is about: the child of that name, or of the visit
  // `visit` when no name is given, and that visit. A store that can read these alone offers
  // a fold of the visit's last state and the child's open visits, and the decision is made
  // on those; a change of another child meanwhile does not undo it. Others decide as
  // changeVisits does.
  struct Scope {
    std::optional<std::string> childName;
    std::optional<std::uint32_t> visit;
  };
  virtual platform::Outcome<std::vector<Visit>> changeVisitsOf(const Scope& scope,
                                                               const VisitsDecision& decide) {
    (void)scope;
    return changeVisits(decide);
  }

  // The same for a change of one visit: the written visit, with its id.
  using Decision = std::function<platform::Outcome<Visit>(const AttendanceFold& now)>;
  platform::Outcome<Visit> change(const Scope& scope, const Decision& decide);
};

// A name as a visit's record holds it: cut to its field, without trailing spaces.
std::string VisitName(std::string name);

// The changes the door makes. Each refuses, saying why, when the other terminal changed
// the child's state first.
platform::Outcome<Visit> SignIn(AttendanceStore& store, const std::string& childName,
                                const Moment& at, const std::string& broughtBy, bool notOnList);
platform::Outcome<Visit> SignOut(AttendanceStore& store, std::uint32_t visitId, const Moment& at,
                                 const std::string& collectedBy, bool notOnList);
// New times of a visit, flagged as corrected (and for the office when they make it longer
// than 12 hours); `out` none keeps the child here.
platform::Outcome<Visit> CorrectTimes(AttendanceStore& store, std::uint32_t visitId,
                                      const Moment& in, const std::optional<Moment>& out);
// Every visit under `oldName` given `newName`, in one change decided on the visits as they
// are then (a sign-in under the old name made meanwhile is renamed too), all of them or none;
// nothing is written when there is none. How many were renamed.
platform::Outcome<std::size_t> RenameVisits(AttendanceStore& store, const std::string& oldName,
                                            const std::string& newName);
// RenameVisits' decision, for a store's change that takes other steps as well.
AttendanceStore::VisitsDecision RenamingVisits(const std::string& oldName,
                                               const std::string& newName);

}  // namespace records
