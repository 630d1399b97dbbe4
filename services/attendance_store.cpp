/*
 * Makes a new file-backed visit store over state.dir at each call, owned by the caller.
 */
#include "services/attendance_store.h"

#include "records/attendance_file.h"

namespace services {

std::unique_ptr<records::AttendanceStore> OpenAttendanceStore(const AppState& state) {
  return std::make_unique<records::AttendanceFile>(state.dir);
}

}  // namespace services
