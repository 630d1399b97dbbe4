// What a visit counts for: a day's hours come only from visits that are closed, not voided
// and not waiting for the office's look. A visit left open at the end of its day is "open"
// (the child was not signed out), one over 12 hours or closed late at the door is flagged
// until the office corrects it.
#pragma once

#include <string>
#include <vector>

#include "records/attendance_record.h"

namespace records {

inline constexpr int kLongVisitMinutes = 12 * 60;

enum class Standing {
  Here,     // open, begun today: the child is here
  Open,     // open since an earlier day: never signed out
  Flagged,  // closed, but over 12 hours or closed late at the door: not billed until looked at
  Voided,   // signed in by mistake
  Closed,   // counts
};

Standing StandingOf(const Visit& visit, const platform::CalendarDate& today);
// Whether the visit's minutes count towards a day's hours (on any day).
bool Billable(const Visit& visit);
// The word a list shows for a visit that does not count: "open", "flagged", "void"; empty
// for the others.
std::string StandingWord(Standing standing);

// The visits the office has to mend, in the order opened: those open since before `today`
// and the flagged ones.
std::vector<Visit> VisitsToMend(const std::vector<Visit>& visits,
                                const platform::CalendarDate& today);

}  // namespace records
