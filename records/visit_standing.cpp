/*
 * Decides each visit's standing by testing voided first, then still open, then the need for a
 * look; the billing test shares that look, so no visit is both billable and listed for mending.
 */
#include "records/visit_standing.h"

namespace records {

namespace {

// The limit itself passes: a closed visit of 720 minutes counts, one of 721 waits.
bool WaitsForLook(const Visit& visit) {
  if (visit.closedAtDoor) return true;
  // A visit the office corrected stands as corrected, however long.
  return !visit.corrected && VisitMinutes(visit) > kLongVisitMinutes;
}

}  // namespace

Standing StandingOf(const Visit& visit, const platform::CalendarDate& today) {
  if (visit.voided) return Standing::Voided;
  // With today the 5th, a visit still open from the 4th is Open, one begun on the 5th is Here.
  if (visit.here()) return visit.in.date < today ? Standing::Open : Standing::Here;
  return WaitsForLook(visit) ? Standing::Flagged : Standing::Closed;
}

bool Billable(const Visit& visit) {
  return !visit.voided && !visit.here() && !WaitsForLook(visit);
}

std::string StandingWord(Standing standing) {
  switch (standing) {
    case Standing::Open:
      return "open";
    case Standing::Flagged:
      return "flagged";
    case Standing::Voided:
      return "void";
    case Standing::Here:
    case Standing::Closed:
      break;
  }
  return {};
}

std::vector<Visit> VisitsToMend(const std::vector<Visit>& visits,
                                const platform::CalendarDate& today) {
  std::vector<Visit> out;
  for (const Visit& v : visits) {
    const Standing s = StandingOf(v, today);
    if (s == Standing::Open || s == Standing::Flagged) out.push_back(v);
  }
  return out;
}

}  // namespace records
