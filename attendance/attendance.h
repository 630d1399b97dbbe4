// Attendance at the door: signing children in and out, who is here, and the sheets.
#pragma once

#include "services/app_state.h"

namespace attendance {

void RunSignInOut(services::AppState& state);  // menu code 601
void RunWhoIsHere(services::AppState& state);  // menu code 602
// A child's month or every child's visits of one day, printed; menu code 603.
void RunAttendanceSheet(services::AppState& state);
// Any visit corrected or voided with a reason, the visits to mend first; menu code 604.
void RunCorrectVisit(services::AppState& state);

}  // namespace attendance
