// The lines of the sign-in list: the current children in roster order, each with today's
// state and the allergies.
#pragma once

#include <string>
#include <vector>

#include "records/attendance_record.h"
#include "records/roster.h"

namespace attendance {

struct DoorLine {
  std::uint32_t rosterIndex;  // 1-based place in the roster
  std::string text;
};

// Today's state of a child: "IN 08:05" while the child is here (also since an earlier day),
// "OUT 16:40" after the last visit of today, blank otherwise.
std::string TodayState(const std::vector<records::Visit>& visitsOfChild,
                       const platform::CalendarDate& today);

std::vector<DoorLine> DoorLines(records::Roster& roster, const std::vector<records::Visit>& visits,
                                const platform::CalendarDate& today);

}  // namespace attendance
