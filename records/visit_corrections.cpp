/*
 * Decides whether an attendance visit may be added, corrected or voided, and builds the Visit to
 * write or a Failure worded for the user. AddedVisit, CorrectedVisit and VoidedVisit write
 * nothing: they check an AttendanceFold and return a new or changed copy. AddVisit, CorrectVisit,
 * VoidVisit and CloseEarlierAndSignIn pass their decision to the AttendanceStore as a callback, so
 * the checks run on the fold the store supplies, not on one the caller read earlier. Voiding sets
 * a mark and keeps the visit's times. VisitOfDay stands apart: it picks one visit from a list
 * already read.
 */
#include "records/visit_corrections.h"

#include <cstdio>

#include "records/attendance_reason.h"

namespace records {

namespace {

platform::Failure Gone() {
  return {"That visit is no longer in the attendance file."};
}

// Nothing returned means the reason will do. Trailing spaces count towards the length, as the
// reason is kept as typed.
std::optional<platform::Failure> ReasonRefusal(const std::string& reason) {
  if (reason.find_first_not_of(' ') == std::string::npos)
    return platform::Failure{"A correction needs a reason."};
  if (reason.size() > attendance_reason::text.capacity)
    return platform::Failure{"A reason has at most " +
                             std::to_string(attendance_reason::text.capacity) + " characters."};
  return std::nullopt;
}

// Equal times pass, and so does a missing time out, which means the visit is still open.
std::optional<platform::Failure> TimesRefusal(const Moment& in, const std::optional<Moment>& out) {
  if (out && *out < in) return platform::Failure{"The time out is before the time in."};
  return std::nullopt;
}

std::string DayText(const platform::CalendarDate& day) {
  char text[16];
  // The remainders bound each number's width so that the text fits the buffer: 5 March 1996 gives
  // "03/05/1996".
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.month % 100, day.day % 100,
                day.year % 10000);
  return text;
}

std::string Trimmed(std::string name) {
  // Cutting comes before trimming, since the cut can leave a space at the new end.
  if (name.size() > attendance::childName.capacity) name.resize(attendance::childName.capacity);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Why the child cannot have another open visit begun on `day` (one open already).
std::optional<platform::Failure> OpenRefusal(const AttendanceFold& now, const std::string& name,
                                             std::uint32_t except) {
  const Visit* open = now.openVisitOf(name);
  // `except` lets a visit being corrected be the open one itself, so that it does not stand in its
  // own way.
  if (open == nullptr || open->id == except) return std::nullopt;
  return platform::Failure{name + " has a visit still open since " + DayText(open->in.date) + " " +
                           TimeText(open->in.minute) + ": close that one first."};
}

}  // namespace

platform::Outcome<Visit> AddedVisit(const AttendanceFold& now, const VisitEntry& entry,
                                    const std::string& reason) {
  // An addition may go without a reason, but one that is given must pass: "" is accepted, a single
  // space is refused.
  if (!reason.empty())
    if (auto refused = ReasonRefusal(reason)) return *refused;
  if (auto refused = TimesRefusal(entry.in, entry.out)) return *refused;
  Visit v;
  v.childName = Trimmed(entry.childName);
  // Only an addition without a time out can clash; a finished visit may be added while another is
  // open.
  if (!entry.out)
    if (auto refused = OpenRefusal(now, v.childName, Visit::kNewVisit)) return *refused;
  v.in = entry.in;
  v.out = entry.out;
  v.broughtBy = entry.broughtBy;
  v.collectedBy = entry.out ? entry.collectedBy : std::string();
  v.corrected = true;
  v.reason = reason;
  return v;
}

platform::Outcome<Visit> CorrectedVisit(const AttendanceFold& now, std::uint32_t visitId,
                                        const VisitCorrection& correction,
                                        const std::string& reason) {
  // Unlike an addition, a correction must have a reason. Reason and times are checked before the
  // visit is looked up, so their refusals are told first.
  if (auto refused = ReasonRefusal(reason)) return *refused;
  if (auto refused = TimesRefusal(correction.in, correction.out)) return *refused;
  const Visit* visit = now.visit(visitId);
  if (visit == nullptr) return Gone();
  if (visit->voided) return platform::Failure{"That visit is void."};
  // Taking the time out away reopens the visit, which must not give the child a second open one.
  if (!correction.out)
    if (auto refused = OpenRefusal(now, visit->childName, visit->id)) return *refused;
  // Starting from a copy keeps whatever the correction does not name, the id and the child's name
  // among them.
  Visit v = *visit;
  v.in = correction.in;
  v.out = correction.out;
  // An absent name keeps the old one; an empty one that is given clears it.
  if (correction.broughtBy) v.broughtBy = *correction.broughtBy;
  if (correction.collectedBy) v.collectedBy = *correction.collectedBy;
  // Nobody collected a child still here.
  if (!v.out) v.collectedBy.clear();
  v.corrected = true;
  // The mark CloseEarlierAndSignIn sets is dropped by any correction, even one that repeats the
  // same time out.
  v.closedAtDoor = false;
  v.reason = reason;
  return v;
}

platform::Outcome<Visit> VoidedVisit(const AttendanceFold& now, std::uint32_t visitId,
                                     const std::string& reason) {
  if (auto refused = ReasonRefusal(reason)) return *refused;
  const Visit* visit = now.visit(visitId);
  if (visit == nullptr) return Gone();
  if (visit->voided) return platform::Failure{"That visit is void already."};
  Visit v = *visit;
  v.voided = true;
  v.reason = reason;
  return v;
}

platform::Outcome<Visit> AddVisit(AttendanceStore& store, const VisitEntry& entry,
                                  const std::string& reason) {
  // The child is named because a new visit has no id to give. The callback holds references to the
  // arguments, so it must run before this call returns.
  return store.change({entry.childName, std::nullopt},
                      [&](const AttendanceFold& now) { return AddedVisit(now, entry, reason); });
}

platform::Outcome<Visit> CorrectVisit(AttendanceStore& store, std::uint32_t visitId,
                                      const VisitCorrection& correction,
                                      const std::string& reason) {
  return store.change({std::nullopt, visitId}, [&](const AttendanceFold& now) {
    return CorrectedVisit(now, visitId, correction, reason);
  });
}

platform::Outcome<Visit> VoidVisit(AttendanceStore& store, std::uint32_t visitId,
                                   const std::string& reason) {
  return store.change({std::nullopt, visitId},
                      [&](const AttendanceFold& now) { return VoidedVisit(now, visitId, reason); });
}

platform::Outcome<Visit> CloseEarlierAndSignIn(AttendanceStore& store, std::uint32_t earlierId,
                                               const Moment& out, const std::string& childName,
                                               const Moment& at, const std::string& broughtBy,
                                               bool notOnList) {
  // About the child and the earlier visit: on a database their visits alone are read.
  auto written = store.changeVisitsOf(
      {childName, earlierId},
      [&](const AttendanceFold& now) -> platform::Outcome<std::vector<Visit>> {
        const Visit* earlier = now.visit(earlierId);
        if (earlier == nullptr) return Gone();
        if (earlier->voided) return platform::Failure{"That visit is void."};
        // The earlier visit may have been closed since the caller saw it; its time out is read
        // only when it is no longer here.
        if (!earlier->here())
          return platform::Failure{earlier->childName + " was signed out at " +
                                   TimeText(earlier->out->minute) + " already."};
        if (out < earlier->in) return platform::Failure{"The time out is before the time in."};
        // The earlier visit may be the open one, as it is closed below; any other would leave the
        // child with two open.
        if (const Visit* open = now.openVisitOf(childName); open && open->id != earlierId)
          return platform::Failure{open->childName + " was signed in at " +
                                   TimeText(open->in.minute) + " already."};
        Visit closed = *earlier;
        closed.out = out;
        closed.closedAtDoor = true;
        closed.corrected = true;
        Visit in;
        in.childName = Trimmed(childName);
        in.in = at;
        in.broughtBy = broughtBy;
        in.notOnList = notOnList;
        // Both visits go in one change, and the new one must stay last: the caller is given the
        // last visit written.
        return std::vector<Visit>{closed, in};
      });
  if (!written) return written.failure();
  return written->back();
}

platform::Outcome<Visit> VisitOfDay(const std::vector<Visit>& visits, std::string_view nameKey,
                                    const platform::CalendarDate& day, std::optional<int> number) {
  std::vector<Visit> ofDay;
  for (const Visit& v : VisitsOf(visits, nameKey))
    if (v.in.date == day) ofDay.push_back(v);
  const std::string name = Trimmed(std::string(nameKey));
  const std::string date = DayText(day);
  if (ofDay.empty()) return platform::Failure{name + " has no visit on " + date + "."};
  if (!number) {
    if (ofDay.size() == 1) return ofDay.front();
    return platform::Failure{name + " has " + std::to_string(ofDay.size()) + " visits on " + date +
                             ": say which with --visit N."};
  }
  // Numbers start at 1: of three visits, 2 picks index 1, while 0 and 4 are refused. Without the
  // lower test, 0 would pass the size test and index before the first.
  if (*number < 1 || static_cast<std::size_t>(*number) > ofDay.size())
    return platform::Failure{name + " has " + std::to_string(ofDay.size()) + " visit" +
                             (ofDay.size() == 1 ? "" : "s") + " on " + date + "."};
  return ofDay[static_cast<std::size_t>(*number - 1)];
}

}  // namespace records
