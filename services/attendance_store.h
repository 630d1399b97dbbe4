// Where the visits are kept, for every feature that reads or records them.
#pragma once

#include "records/attendance_store.h"
#include "services/app_state.h"

namespace services {

inline records::AttendanceStore& AttendanceStoreOf(AppState& state) {
  return state.keeper->attendance(state);
}

}  // namespace services
