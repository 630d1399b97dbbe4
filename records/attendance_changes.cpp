/*
 * Signs children in and out, corrects the times of a visit and renames a child's visits. Each
 * change is a decision handed to the store, which calls it with the visits as they stand and
 * writes what it returns; a returned failure writes nothing. AttendanceFile may ask a decision a
 * second time, on the whole file, after it refused on a reading of recent visits. Decisions here
 * therefore build their answer from copies and change nothing they captured.
 */
#include "records/attendance_store.h"
#include "records/visit_standing.h"

namespace records {

namespace {

platform::Failure Gone() {
  return {"That visit is no longer in the attendance file."};
}

platform::Failure Void() {
  return {"That visit is void."};
}

// Why a child already in on `open` is not taken in again.
platform::Failure AlreadyIn(const Visit& open) {
  return {open.childName + " was signed in at " + TimeText(open.in.minute) + " already."};
}

}  // namespace

// Brings a name to the form SignIn stores, so that names can be compared with those in the file.
// The cut comes before the trimming because it can itself leave a space at the end: at a capacity
// of 5, "Anna Lee" becomes "Anna " and then "Anna".
std::string VisitName(std::string name) {
  if (name.size() > attendance::childName.capacity) name.resize(attendance::childName.capacity);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Wraps a decision about one visit as one about a list. On success the list holds exactly that
// visit, which is why front() can be taken below.
platform::Outcome<Visit> AttendanceStore::change(const Scope& scope, const Decision& decide) {
  auto written = changeVisitsOf(
      scope, [&](const AttendanceFold& now) -> platform::Outcome<std::vector<Visit>> {
        auto visit = decide(now);
        if (!visit) return visit.failure();
        return std::vector<Visit>{std::move(*visit)};
      });
  if (!written) return written.failure();
  return std::move(written->front());
}

platform::Outcome<Visit> SignIn(AttendanceStore& store, const std::string& childName,
                                const Moment& at, const std::string& broughtBy, bool notOnList) {
  // The scope names the child, as there is no visit number yet; the changes to an existing visit
  // name its number instead.
  return store.change(
      {childName, std::nullopt}, [&](const AttendanceFold& now) -> platform::Outcome<Visit> {
        // A visit left open on an earlier day does not keep the child in today.
        if (const Visit* open = now.openVisitOf(childName); open && !(open->in.date < at.date))
          return AlreadyIn(*open);
        Visit v;
        v.childName = VisitName(childName);
        v.in = at;
        v.broughtBy = broughtBy;
        v.notOnList = notOnList;
        return v;
      });
}

platform::Outcome<Visit> SignOut(AttendanceStore& store, std::uint32_t visitId, const Moment& at,
                                 const std::string& collectedBy, bool notOnList) {
  return store.change({std::nullopt, visitId},
                      [&](const AttendanceFold& now) -> platform::Outcome<Visit> {
                        const Visit* open = now.visit(visitId);
                        if (open == nullptr) return Gone();
                        if (open->voided) return Void();
                        if (!open->here())
                          return platform::Failure{open->childName + " was signed out at " +
                                                   TimeText(open->out->minute) + " already."};
                        // Starts from a copy, so the visit's number and all that is not set below
                        // carry over.
                        Visit v = *open;
                        // A time out before the time in is raised to it: in at 9:00 and out at
                        // 8:55 gives 9:00, a visit of no length.
                        v.out = at < v.in ? v.in : at;
                        v.collectedBy = collectedBy;
                        // A mark set at sign-in stays, even when the one who collects the child is
                        // on the list.
                        v.notOnList = v.notOnList || notOnList;
                        return v;
                      });
}

platform::Outcome<Visit> CorrectTimes(AttendanceStore& store, std::uint32_t visitId,
                                      const Moment& in, const std::optional<Moment>& out) {
  // Needs nothing from the file, so it is settled before the store is asked. Equal times pass.
  if (out && *out < in) return platform::Failure{"The time out is before the time in."};
  return store.change({std::nullopt, visitId},
                      [&](const AttendanceFold& now) -> platform::Outcome<Visit> {
                        const Visit* visit = now.visit(visitId);
                        if (visit == nullptr) return Gone();
                        if (visit->voided) return Void();
                        // Kept here, a closed visit opens again: not while the child is in on
                        // another one.
                        if (!out && !visit->here())
                          if (const Visit* open = now.openVisitOf(visit->childName))
                            return AlreadyIn(*open);
                        Visit v = *visit;
                        v.in = in;
                        v.out = out;
                        // Nobody collected a child still here.
                        if (!out) v.collectedBy.clear();
                        v.corrected = true;
                        // Typed at the door, a visit over 12 hours still waits for the office's
                        // look.
                        v.closedAtDoor = visit->closedAtDoor || VisitMinutes(v) > kLongVisitMinutes;
                        return v;
                      });
}

// The decision holds both names by value, so it can be kept and run after the caller's strings are
// gone.
AttendanceStore::VisitsDecision RenamingVisits(const std::string& oldName,
                                               const std::string& newName) {
  return [from = VisitName(oldName), to = VisitName(newName)](
             const AttendanceFold& now) -> platform::Outcome<std::vector<Visit>> {
    std::vector<Visit> visits;
    if (from == to) return visits;
    // Visits left out of a reading of recent ones would keep the old name.
    if (now.keptFrom()) return platform::Failure{"Not every visit has been read."};
    // Closed and void visits are renamed too; the name alone decides.
    for (const Visit& v : now.reading().visits)
      if (v.childName == from) {
        visits.push_back(v);
        visits.back().childName = to;
      }
    return visits;
  };
}

platform::Outcome<std::size_t> RenameVisits(AttendanceStore& store, const std::string& oldName,
                                            const std::string& newName) {
  // Names that differ only in trailing spaces or past the capacity count as the same, and the
  // store is left alone.
  if (VisitName(oldName) == VisitName(newName)) return std::size_t{0};
  auto renamed = store.changeVisits(RenamingVisits(oldName, newName));
  if (!renamed) return renamed.failure();
  return renamed->size();
}

}  // namespace records
