/*
 * Sorts an attendance file's records, taken in order, into index records, reasons and visit
 * states, and notes for each record number whether it opens a visit. Those notes decide whether a
 * later reason or state can be read, so pieces must be added in file order from the first record.
 * The functions after the class read single fields from a record's bytes.
 */
#include "records/attendance_scan.h"

#include "records/attendance_index.h"
#include "records/attendance_reason.h"

namespace records {

void AttendanceScan::add(std::span<const std::uint8_t> records, const VisitState& told) {
  const std::uint64_t count = records.size() / kAttendanceRecordSize;
  for (std::uint64_t k = 0; k < count; ++k) {
    // The record's number is the count of those before it, so each path below must push exactly
    // one entry to opens_.
    const std::uint64_t n = opens_.size();
    const auto record = records.subspan(k * kAttendanceRecordSize, kAttendanceRecordSize);
    if (keepLast_) last_.push_back(0);
    if (IsIndexRecord(record)) {
      opens_.push_back(false);
      if (!IndexOfRecord(record, n)) unreadable_.push_back(n);
      continue;
    }
    if (IsReasonRecord(record)) {
      opens_.push_back(false);
      // A reason may only follow the state of a visit opened before it.
      const auto why = ReasonOfRecord(record);
      if (!why || why->visit >= n || !opens_[why->visit])
        unreadable_.push_back(n);
      else if (keepLast_)
        reasons_[why->visit] = static_cast<std::uint32_t>(n);
      continue;
    }
    const std::uint32_t id = VisitIdOfRecord(record);
    // A later record may only change a visit opened before it.
    const bool readable = HoldsVisitTimes(record) && id <= n && (id == n || opens_[id]);
    opens_.push_back(readable && id == n);
    if (!readable) {
      unreadable_.push_back(n);
      continue;
    }
    if (keepLast_) last_[id] = static_cast<std::uint32_t>(n);
    if (told) told(n, record);
  }
}

std::vector<std::uint32_t> AttendanceScan::lastStates() const {
  std::vector<std::uint32_t> states;
  // last_ also has a 0 for each record that opens no visit; opens_ tells those apart.
  for (std::size_t n = 0; n < last_.size(); ++n)
    if (opens_[n]) states.push_back(last_[n]);
  return states;
}

std::optional<platform::CalendarDate> DateInOfRecord(std::span<const std::uint8_t> record) {
  return platform::DigitsDate(StoredView(record, attendance::dateIn));
}

std::uint32_t VisitIdOfRecord(std::span<const std::uint8_t> record) {
  return ReadUint32(record, attendance::visit);
}

bool BeginsInMonth(std::span<const std::uint8_t> record, int month, int year) {
  const std::string_view digits = StoredView(record, attendance::dateIn);
  return digits.size() == 8 && (digits[0] - '0') * 10 + (digits[1] - '0') == month &&
         (digits[4] - '0') * 1000 + (digits[5] - '0') * 100 + (digits[6] - '0') * 10 +
                 (digits[7] - '0') ==
             year;
}

}  // namespace records
