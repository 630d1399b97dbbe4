// F3 on the sign-in list: the times of the child's visit of today typed anew, recorded as
// corrected by hand.
#pragma once

#include <optional>
#include <vector>

#include "records/attendance_store.h"
#include "records/child_record.h"
#include "services/app_state.h"

namespace attendance {

// Why nothing was corrected when it was not for the user leaving with Esc.
std::optional<platform::Failure> CorrectTodaysTimes(
    services::AppState& state, records::AttendanceStore& store, const records::ChildRecord& child,
    const std::vector<records::Visit>& visitsOfChild, const platform::CalendarDate& today);

}  // namespace attendance
