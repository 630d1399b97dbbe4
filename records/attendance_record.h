// The attendance file "BRELOATT.400": one fixed 114-byte record per change to a visit,
// appended in the order they were made, no header. A visit is the stay of one child from
// sign-in to sign-out; its first record opens it, and each later record of the same visit
// (the sign-out, a correction) holds the visit's whole new state, so the last one counts.
// Appending only means a reader never sees a record half rewritten, and a change never
// moves another. A day's first change may be led by an index record of the same size
// (attendance_index.h), which is no visit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/calendar_date.h"
#include "records/byte_record.h"
#include "records/data_files.h"

namespace records {

constexpr std::size_t kAttendanceRecordSize = 114;

namespace attendance {
constexpr StringField childName{0, 25};     // as the child's record holds it, cut to 25
constexpr StringField dateIn{26, 8};        // picture digits MMDDYYYY
constexpr StringField timeIn{35, 5};        // "08:05"
constexpr StringField dateOut{41, 8};       // empty while the child is here
constexpr StringField timeOut{50, 5};       // empty while the child is here
constexpr StringField broughtBy{56, 25};    // who brought the child
constexpr StringField collectedBy{82, 25};  // who collected the child
constexpr std::size_t notOnList = 108;      // 'Y' when someone not on the child's list came
// 'Y' when a time was corrected by hand, 'D' when closed late at the door (for the office
// to look at), 'V' when the visit was voided (signed in by mistake)
constexpr std::size_t corrected = 109;
constexpr std::size_t visit = 110;  // 32-bit: record number of the visit's first record
}  // namespace attendance

// A moment to the minute.
struct Moment {
  platform::CalendarDate date;
  int minute = 0;  // of the day, 0 .. 1439
  auto operator<=>(const Moment&) const = default;
};

struct Visit {
  // The record number of the visit's first record; kNewVisit for one not yet written.
  std::uint32_t id = kNewVisit;
  std::string childName;  // without trailing spaces
  Moment in;
  std::optional<Moment> out;  // none while the child is here
  std::string broughtBy;
  std::string collectedBy;
  bool notOnList = false;
  bool corrected = false;
  bool closedAtDoor = false;  // closed later at the door, at a time typed then
  bool voided = false;        // signed in by mistake: kept on file, counted nowhere
  // Why it was last corrected or voided; a reason that differs from the one on file is
  // written with the visit's new state.
  std::string reason;

  static constexpr std::uint32_t kNewVisit = 0xFFFFFFFF;
  bool here() const { return !out.has_value(); }
  bool operator==(const Visit&) const = default;
};

using AttendanceBytes = std::array<std::uint8_t, kAttendanceRecordSize>;

// The record of `visit` as written for it; `id` is the visit's number.
AttendanceBytes AttendanceRecordOf(const Visit& visit, std::uint32_t id);
// The visit a record holds; none when its dates or times cannot be read.
std::optional<Visit> VisitOfRecord(std::span<const std::uint8_t> record);
// Whether the record's dates and times can be read as a visit's (VisitOfRecord gives one).
bool HoldsVisitTimes(std::span<const std::uint8_t> record);

// What the bytes of an attendance file hold.
struct AttendanceReading {
  std::vector<Visit> visits;  // the last state of each visit, in the order they were opened
  std::uint64_t wholeRecords = 0;
  bool tornTail = false;                  // it ends in part of a record (a write cut short)
  std::vector<std::uint64_t> unreadable;  // record numbers whose values cannot be read
};
AttendanceReading ReadAttendance(std::span<const std::uint8_t> file);

// Where the door's first look finds the visits it needs without reading the whole file
// (its record is in attendance_index.h): of the visits still open or ended on `day` or later
// as the records before it leave them, each was opened at record `from` or later, or its
// last record is among `listed`.
struct AttendanceIndex {
  platform::CalendarDate day;
  std::uint32_t from = 0;
  std::vector<std::uint32_t> listed;
  bool operator==(const AttendanceIndex&) const = default;
};

// The reading built up as a file grows: whole records are taken from where the last bytes
// ended, so a file that only grows is never read twice.
class AttendanceFold {
 public:
  // Whether record `id`, before the records a fold holds, opens a visit (a fold made from
  // an index asks it of the visits opened before its stretch).
  using OpeningCheck = std::function<bool(std::uint32_t id)>;

  // The bytes that follow what was added before (records from `consumed()` on); a part
  // record at their end is left for the next call.
  void add(std::span<const std::uint8_t> bytes, const OpeningCheck& opens = {});
  std::uint64_t consumed() const { return reading_.wholeRecords * kAttendanceRecordSize; }
  const AttendanceReading& reading() const { return reading_; }

  // Found without going through every visit.
  const Visit* visit(std::uint32_t id) const;
  // The child's latest open visit.
  const Visit* openVisitOf(std::string_view nameKey) const;
  // The visits still open and those that ended on `from` or later (a voided one without a
  // time out ends on its day in), in the order opened.
  std::vector<Visit> recent(const platform::CalendarDate& from) const;

  // The fold of a whole file that keeps only what `recent(from)` gives: each visit's last
  // readable record is found from the file's end, and only the records of visits still
  // open or ended on `from` or later are read into visits. It holds no string for any
  // other record, so a year on file costs little more than its bytes. Records added later
  // are taken as usual.
  static AttendanceFold RecentOf(std::span<const std::uint8_t> file,
                                 const platform::CalendarDate& from);
  // The same fold made from an index for `from` or an earlier day: the records it lists
  // (each with its number) and the file's bytes from its stretch's first record to the end.
  // None when a listed record is not the sound visit the index promised.
  static std::optional<AttendanceFold> IndexedOf(
      const AttendanceIndex& index,
      const std::vector<std::pair<std::uint64_t, AttendanceBytes>>& listed,
      std::span<const std::uint8_t> stretch, const platform::CalendarDate& from,
      const OpeningCheck& opens);
  // The first day out of the ended visits kept; none when every visit is kept. A fold that
  // keeps only recent visits has no whole reading (its `unreadable` stays empty).
  const std::optional<platform::CalendarDate>& keptFrom() const { return keptFrom_; }

  // The day of the last index record read; none when there was none.
  const std::optional<platform::CalendarDate>& indexedDay() const { return indexedDay_; }
  // The index that a record appended next, for `day`, would be; none when this fold does
  // not hold every visit that the index must account for.
  std::optional<AttendanceIndex> indexFor(const platform::CalendarDate& day) const;

 private:
  static std::int64_t endDay(const Visit& v);
  void place(std::size_t index);
  void unplace(std::size_t index);
  bool opensVisit(std::uint32_t id, const OpeningCheck& opens);
  // The fold that keeps what `recent(from)` gives of the visits `before` (each with its last
  // record's number, none opened in the stretch) and of the stretch, records from `base` on.
  static AttendanceFold KeptOf(const std::vector<std::pair<std::uint64_t, Visit>>& before,
                               std::span<const std::uint8_t> stretch, std::uint64_t base,
                               const platform::CalendarDate& from, const OpeningCheck& opens);
  void take(const Visit& visit, std::uint64_t record);

  AttendanceReading reading_;
  std::optional<platform::CalendarDate> keptFrom_;
  std::optional<platform::CalendarDate> indexedDay_;
  // Only while keptFrom_ is set: whether each record from opensBase_ on opens a visit, so
  // that a later record of a visit left out is told from one that changes no visit; of
  // records before opensBase_, what `opens` answered.
  std::uint64_t opensBase_ = 0;
  std::vector<bool> opens_;
  std::unordered_map<std::uint32_t, bool> opensBefore_;
  std::unordered_map<std::uint32_t, std::size_t> place_;  // visit id -> index in visits
  std::vector<std::uint64_t> lastRecord_;                 // index in visits -> its last record
  std::set<std::size_t> open_;                            // indices of the open visits
  std::multimap<std::int64_t, std::size_t> byOutDay_;     // day number out -> index
};

// The records a change appends for `visits`, the first of them to be record number `first`
// in the file: each visit's state, followed by a record of its reason when the reason
// differs from the one `now` holds for it. A new visit is given its record's number.
std::vector<AttendanceBytes> ChangeRecords(const AttendanceFold& now, std::vector<Visit>& visits,
                                           std::uint64_t first);

// "08:05" and back.
std::string TimeText(int minute);
std::optional<int> MinuteOfTimeText(std::string_view text);

// The minutes of the visit that fall on `day`; 0 while the child is here.
int MinutesOnDay(const Visit& visit, const platform::CalendarDate& day);
// The whole visit's minutes; 0 while the child is here.
int VisitMinutes(const Visit& visit);
// Minutes as hours with two decimals: "8.25".
std::string HoursText(int minutes);

// Days since 1970-01-01 and back; the weekday of a day (0 Monday .. 6 Sunday).
std::int64_t DayNumber(const platform::CalendarDate& date);
platform::CalendarDate DateOfDayNumber(std::int64_t day);
int Weekday(const platform::CalendarDate& date);
// Monday to Sunday of the week that holds `date`.
std::array<platform::CalendarDate, 7> WeekOf(const platform::CalendarDate& date);

// The minutes attended on each day, Monday to Sunday, of the week that holds `date`, of the
// visits that count (visit_standing.h): open, voided and flagged visits are left out.
std::array<int, 7> WeekMinutes(const std::vector<Visit>& visits,
                               const platform::CalendarDate& date);

// The visits of the child whose name is `nameKey` (trailing spaces aside).
std::vector<Visit> VisitsOf(const std::vector<Visit>& visits, std::string_view nameKey);

}  // namespace records
