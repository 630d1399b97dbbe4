// The attendance file's third kind of record: why a visit was corrected or voided. It
// follows the visit's new state in the same write, so a write cut short between the two
// loses at most the reason, never the change. Its date in is empty, as an index record's,
// so no reader takes it for a visit; the last reason given for a visit counts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "records/attendance_record.h"

namespace records {

namespace attendance_reason {
constexpr StringField tag{35, 5};    // "WHY", where a visit holds its time in
constexpr StringField text{41, 66};  // where a visit holds its times out and the people
}  // namespace attendance_reason

struct VisitReason {
  std::uint32_t visit = 0;  // the visit's number
  std::string childName;
  std::string text;
};

AttendanceBytes ReasonRecordOf(const VisitReason& reason);
// Whether the record is of the reason kind at all (sound or not).
bool IsReasonRecord(std::span<const std::uint8_t> record);
// The reason a record holds; none when it is not one or holds no text.
std::optional<VisitReason> ReasonOfRecord(std::span<const std::uint8_t> record);

}  // namespace records
