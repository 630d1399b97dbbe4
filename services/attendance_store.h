// Where the visits of the data folder are kept, for every feature that reads or records them.
#pragma once

#include <memory>

#include "records/attendance_store.h"
#include "services/app_state.h"

namespace services {

std::unique_ptr<records::AttendanceStore> OpenAttendanceStore(const AppState& state);

}  // namespace services
