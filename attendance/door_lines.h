// The parts of the door's screens: the list both show over the work area, with its heading
// and key hint, and the lines of the sign-in list (the current children in roster order,
// each with today's state and the allergies).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/pick_list.h"
#include "records/attendance_record.h"
#include "records/roster.h"
#include "services/app_state.h"

namespace attendance {

// The text cut or padded with spaces to `width`.
std::string Padded(std::string text, std::size_t width);

// The heading row above a door list and the key hint under it.
void DrawDoorHeading(services::AppState& state, std::string_view heading, std::string_view keyHint);
// A door list titled `title`, which also ends on `alsoEndsOn`, in the door lists' colours.
kit::PickListSpec DoorList(const kit::Ui& ui, std::string title, int alsoEndsOn);

// The visit of today among the child's visits: the one open since today, else the last that
// began or ended today, else one left open since an earlier day; none when there is none.
const records::Visit* TodaysVisit(const std::vector<records::Visit>& visitsOfChild,
                                  const platform::CalendarDate& today);

struct DoorLine {
  std::uint32_t rosterIndex;  // 1-based place in the roster
  std::string text;
};

// Each line shows today's visit as "IN 08:05" while the child is here, "OUT 16:40" once it
// ended, "IN Fri 08:20" for a visit left open since an earlier day, and blank without one.
std::vector<DoorLine> DoorLines(records::Roster& roster, const std::vector<records::Visit>& visits,
                                const platform::CalendarDate& today);

}  // namespace attendance
