/*
 * Packs a visit's reason into one attendance record and reads it back, told from the other kinds
 * by an empty date in and a tag.
 */
#include "records/attendance_reason.h"

namespace records {

namespace why = attendance_reason;

namespace {

constexpr std::string_view kTag = "WHY";

}  // namespace

AttendanceBytes ReasonRecordOf(const VisitReason& reason) {
  AttendanceBytes r;
  r.fill(0x20);
  StoreCut(r, attendance::childName, reason.childName);
  StoreCut(r, attendance::dateIn, "");
  StoreCut(r, why::tag, kTag);
  StoreCut(r, why::text, reason.text);
  StoreUint32(r, attendance::visit, reason.visit);
  return r;
}

bool IsReasonRecord(std::span<const std::uint8_t> record) {
  // The size is checked first, so no byte is read from a record cut short.
  return record.size() == kAttendanceRecordSize && record[attendance::dateIn.offset] == 0 &&
         StoredView(record, why::tag) == kTag;
}

std::optional<VisitReason> ReasonOfRecord(std::span<const std::uint8_t> record) {
  if (!IsReasonRecord(record)) return std::nullopt;
  VisitReason reason{ReadUint32(record, attendance::visit),
                     StoredText(record, attendance::childName), StoredText(record, why::text)};
  // Still of the reason kind for `IsReasonRecord`, but with nothing to give its visit.
  if (reason.text.empty()) return std::nullopt;
  return reason;
}

}  // namespace records
