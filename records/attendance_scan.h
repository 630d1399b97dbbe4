// An attendance file read record by record by the rules of a whole reading
// (ReadAttendance), without a visit made for each record: which records cannot be read and,
// when asked, which record holds each visit's last state and its last reason. It keeps a bit
// a record (with the last states four bytes more, and a few bytes a reason), so that a year
// on file can be read a piece at a time and each visit made only when it is wanted.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "records/attendance_record.h"

namespace records {

class AttendanceScan {
 public:
  explicit AttendanceScan(bool keepLastStates) : keepLast_(keepLastStates) {}

  // Told of each record that holds a visit's state, with its number: the visit's state from
  // there on, until a later record tells it again. A reason's record is not told.
  using VisitState = std::function<void(std::uint64_t n, std::span<const std::uint8_t> record)>;

  // The next whole records of the file, in order (a part record at the end is not taken).
  void add(std::span<const std::uint8_t> records, const VisitState& told = {});

  std::uint64_t wholeRecords() const { return opens_.size(); }
  // The numbers of the records whose values cannot be read, as a whole reading lists them.
  const std::vector<std::uint64_t>& unreadable() const { return unreadable_; }
  // The record of each visit's last state, in the order the visits were opened (only when
  // the last states are kept).
  std::vector<std::uint32_t> lastStates() const;
  // The record of the last reason given for each visit that has one, by the visit's first
  // record (only when the last states are kept).
  const std::unordered_map<std::uint32_t, std::uint32_t>& lastReasons() const { return reasons_; }

 private:
  bool keepLast_;
  std::vector<bool> opens_;          // record number -> whether it opens a visit
  std::vector<std::uint32_t> last_;  // record number of an opening -> its visit's last record
  std::unordered_map<std::uint32_t, std::uint32_t> reasons_;  // the same for its last reason
  std::vector<std::uint64_t> unreadable_;
};

// The date in of a record that holds a visit; none when it cannot be read.
std::optional<platform::CalendarDate> DateInOfRecord(std::span<const std::uint8_t> record);
// The visit a record that holds one gives its state to (its first record's number).
std::uint32_t VisitIdOfRecord(std::span<const std::uint8_t> record);
// Whether a record that holds a visit's state has it begin in the month: its date in's
// digits (MMDDYYYY) compared as they stand, without reading the date.
bool BeginsInMonth(std::span<const std::uint8_t> record, int month, int year);

}  // namespace records
