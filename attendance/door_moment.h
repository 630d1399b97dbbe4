// The clock's time to the minute, as the visits record it.
#pragma once

#include "platform/clock.h"
#include "records/attendance_record.h"

namespace attendance {

inline records::Moment Now(const platform::Clock& clock) {
  const platform::DateTime t = clock.now();
  return {{t.year, t.month, t.day}, t.hour * 60 + t.minute};
}

}  // namespace attendance
