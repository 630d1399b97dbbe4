/*
 * Turns visits into fixed-size records and back, and folds the file's records into the latest
 * state of each visit. Records are numbered by their place, and a visit's id is the number of the
 * record that opened it, so a later record with that id replaces its state. `add` folds records
 * forward, while `KeptOf` settles from the end which visits are still recent; both store through
 * `take`, which keeps the lookups by id, by open visit and by end day in step. `ChangeRecords`
 * numbers and builds the records to append, and `indexFor` picks what a later `IndexedOf` can
 * start from. The rest is the time and calendar arithmetic behind hours and weeks.
 */
#include "records/attendance_record.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "records/attendance_index.h"
#include "records/attendance_reason.h"
#include "records/visit_standing.h"

namespace records {

namespace a = attendance;

namespace {

constexpr int kMinutesPerDay = 24 * 60;

std::uint32_t VisitIdOf(std::span<const std::uint8_t> record) {
  return ReadUint32(record, a::visit);
}

std::optional<Moment> MomentOf(std::span<const std::uint8_t> record, StringField date,
                               StringField time) {
  const auto day = platform::DigitsDate(StoredView(record, date));
  const auto minute = MinuteOfTimeText(StoredView(record, time));
  if (!day || !minute) return std::nullopt;
  return Moment{*day, *minute};
}

// Minutes since 1970-01-01 00:00, so that times on different days can be subtracted: 00:30 on
// 1970-01-02 is 1470.
std::int64_t MinuteNumber(const Moment& m) {
  return DayNumber(m.date) * kMinutesPerDay + m.minute;
}

// The times that decide whether a record can be read: in, and out unless the child is here.
struct RecordTimes {
  Moment in;
  std::optional<Moment> out;
};

std::optional<RecordTimes> TimesOfRecord(std::span<const std::uint8_t> record) {
  const auto in = MomentOf(record, a::dateIn, a::timeIn);
  if (!in) return std::nullopt;
  RecordTimes times{*in, std::nullopt};
  // Half a time out, or one before the time in, makes the whole record unreadable instead of
  // showing the child as still here. An out equal to the in is accepted.
  if (!StoredView(record, a::dateOut).empty() || !StoredView(record, a::timeOut).empty()) {
    times.out = MomentOf(record, a::dateOut, a::timeOut);
    if (!times.out || *times.out < times.in) return std::nullopt;
  }
  return times;
}

}  // namespace

// The number stored is `id`, not `visit.id`. The reason does not go in here; it has its own
// record.
AttendanceBytes AttendanceRecordOf(const Visit& visit, std::uint32_t id) {
  AttendanceBytes r;
  r.fill(0x20);
  StoreCut(r, a::childName, visit.childName);
  StoreCut(r, a::dateIn, platform::DigitsText(visit.in.date));
  StoreCut(r, a::timeIn, TimeText(visit.in.minute));
  StoreCut(r, a::dateOut, visit.out ? platform::DigitsText(visit.out->date) : "");
  StoreCut(r, a::timeOut, visit.out ? TimeText(visit.out->minute) : "");
  StoreCut(r, a::broughtBy, visit.broughtBy);
  StoreCut(r, a::collectedBy, visit.collectedBy);
  r[a::notOnList] = visit.notOnList ? 'Y' : 'N';
  // One byte holds a single mark, so the order decides: a voided visit that was also closed at the
  // door is stored as V and reads back without its door mark.
  r[a::corrected] = visit.voided ? 'V' : visit.closedAtDoor ? 'D' : visit.corrected ? 'Y' : 'N';
  StoreUint32(r, a::visit, id);
  return r;
}

// Checks the record alone. Whether its id can stand at its place in the file is for the caller,
// who knows the record's number.
std::optional<Visit> VisitOfRecord(std::span<const std::uint8_t> record) {
  if (record.size() != kAttendanceRecordSize) return std::nullopt;
  const auto times = TimesOfRecord(record);
  if (!times) return std::nullopt;
  Visit v;
  v.in = times->in;
  v.out = times->out;
  v.childName = StoredText(record, a::childName);
  v.broughtBy = StoredText(record, a::broughtBy);
  v.collectedBy = StoredText(record, a::collectedBy);
  v.notOnList = record[a::notOnList] == 'Y';
  const std::uint8_t mark = record[a::corrected];
  v.voided = mark == 'V';
  v.closedAtDoor = mark == 'D';
  // Voided and closed at the door both count as corrected, as the single mark cannot say so
  // separately.
  v.corrected = mark == 'Y' || v.voided || v.closedAtDoor;
  v.id = VisitIdOf(record);
  return v;
}

bool HoldsVisitTimes(std::span<const std::uint8_t> record) {
  return record.size() == kAttendanceRecordSize && TimesOfRecord(record).has_value();
}

AttendanceReading ReadAttendance(std::span<const std::uint8_t> file) {
  AttendanceFold fold;
  fold.add(file);
  return fold.reading();
}

// The bytes must start at the record after the last whole one folded, as numbering goes on from
// `wholeRecords`. With two and a half records the count is 2 and `tornTail` is set; the half is
// not counted, so its bytes must come again from their start once complete.
void AttendanceFold::add(std::span<const std::uint8_t> bytes, const OpeningCheck& opens) {
  const std::uint64_t first = reading_.wholeRecords;
  const std::uint64_t count = bytes.size() / kAttendanceRecordSize;
  reading_.tornTail = bytes.size() % kAttendanceRecordSize != 0;
  for (std::uint64_t k = 0; k < count; ++k) {
    const std::uint64_t n = first + k;
    const auto record = bytes.subspan(k * kAttendanceRecordSize, kAttendanceRecordSize);
    // Index and reason records are taken out first, since their empty date in would make them
    // unreadable as visits.
    if (IsIndexRecord(record)) {
      // Every record adds one entry to `opens_`, whatever its kind; a skipped one would shift the
      // entries that `opensVisit` finds by number.
      if (keptFrom_) opens_.push_back(false);
      if (const auto index = IndexOfRecord(record, n))
        indexedDay_ = index->day;
      else
        reading_.unreadable.push_back(n);
      continue;
    }
    if (IsReasonRecord(record)) {
      if (keptFrom_) opens_.push_back(false);
      const auto why = ReasonOfRecord(record);
      // In a fold of recent visits the reason's visit may simply have been left out, so only a
      // whole fold calls such a record unreadable.
      if (why && why->visit < n && place_.contains(why->visit))
        reading_.visits[place_[why->visit]].reason = why->text;
      else if (!keptFrom_)
        reading_.unreadable.push_back(n);
      continue;
    }
    // Record 7 with id 7 opens visit 7, and record 9 with id 7 changes it if record 7 did open
    // one. Record 7 with id 9 is unreadable.
    const auto visit = VisitOfRecord(record);
    // A later record may only change a visit opened before it.
    const bool readable =
        visit && visit->id <= n && (visit->id == n || opensVisit(visit->id, opens));
    if (keptFrom_) opens_.push_back(readable && visit->id == n);
    if (!readable) {
      reading_.unreadable.push_back(n);
      continue;
    }
    take(*visit, n);
  }
  reading_.wholeRecords = first + count;
}

// A visit keeps its position in the list for good, because `place_`, `open_` and `byOutDay_` all
// refer to it by position.
void AttendanceFold::take(const Visit& visit, std::uint64_t record) {
  const auto found = place_.find(visit.id);
  if (found == place_.end()) {
    place_.emplace(visit.id, reading_.visits.size());
    reading_.visits.push_back(visit);
    lastRecord_.push_back(record);
    place(reading_.visits.size() - 1);
    return;
  }
  const std::size_t index = found->second;
  // Must come before the visit is overwritten: `unplace` finds the old entry by the old state.
  unplace(index);
  // A reason stays the visit's until another one is given.
  std::string reason = std::move(reading_.visits[index].reason);
  reading_.visits[index] = visit;
  if (reading_.visits[index].reason.empty()) reading_.visits[index].reason = std::move(reason);
  lastRecord_[index] = record;
  place(index);
}

// The stretch is the whole file, so every possible opening lies in it and no opening check is
// needed.
AttendanceFold AttendanceFold::RecentOf(std::span<const std::uint8_t> file,
                                        const platform::CalendarDate& from) {
  return KeptOf({}, file, 0, from, {});
}

// Gives none as soon as one listed record does not hold, rather than a reading with a visit
// missing.
std::optional<AttendanceFold> AttendanceFold::IndexedOf(
    const AttendanceIndex& index,
    const std::vector<std::pair<std::uint64_t, AttendanceBytes>>& listed,
    std::span<const std::uint8_t> stretch, const platform::CalendarDate& from,
    const OpeningCheck& opens) {
  // The index leaves out visits that ended before its day, and an earlier `from` could need them.
  if (from < index.day) return std::nullopt;
  std::vector<std::pair<std::uint64_t, Visit>> before;
  std::set<std::uint32_t> ids;
  for (const auto& [n, bytes] : listed) {
    auto visit = VisitOfRecord(bytes);
    // A listed visit must have been opened before the stretch and be listed once; one opened
    // inside it is found there.
    if (!visit || visit->id > n || visit->id >= index.from || !ids.insert(visit->id).second)
      return std::nullopt;
    // A record that is not the visit's own opening needs `opens` to confirm that record; without
    // `opens` the index is refused.
    if (visit->id != n && !(opens && opens(visit->id))) return std::nullopt;
    before.emplace_back(n, std::move(*visit));
  }
  return KeptOf(before, stretch, index.from, from, opens);
}

// Goes over the stretch twice: forward to learn which records are readable, as that rests on
// earlier openings, then backward to find each visit's last state. Only records that are kept are
// decoded in full.
AttendanceFold AttendanceFold::KeptOf(const std::vector<std::pair<std::uint64_t, Visit>>& before,
                                      std::span<const std::uint8_t> stretch, std::uint64_t base,
                                      const platform::CalendarDate& from,
                                      const OpeningCheck& opens) {
  constexpr std::int64_t kUnreadable = std::numeric_limits<std::int64_t>::min();
  // The largest value, so that a child still here passes the comparison with any `from`.
  constexpr std::int64_t kHere = std::numeric_limits<std::int64_t>::max();
  const std::uint64_t count = stretch.size() / kAttendanceRecordSize;
  const auto record = [&](std::uint64_t k) {
    return stretch.subspan(k * kAttendanceRecordSize, kAttendanceRecordSize);
  };
  AttendanceFold fold;
  fold.keptFrom_ = from;
  fold.opensBase_ = base;
  fold.opens_.resize(count);
  // These openings were already confirmed by `IndexedOf`, so `opensVisit` need not ask about them
  // again.
  for (const auto& listed : before) fold.opensBefore_[listed.second.id] = true;
  // Each record's day out (kHere while the child is here), by the same rule `add` reads it.
  std::vector<std::int64_t> outDay(count, kUnreadable);
  for (std::uint64_t k = 0; k < count; ++k) {
    const std::uint64_t n = base + k;
    const auto times = TimesOfRecord(record(k));
    const std::uint32_t id = VisitIdOf(record(k));
    if (!times) {
      if (const auto index = IndexOfRecord(record(k), n)) fold.indexedDay_ = index->day;
      continue;
    }
    // Going forward, the entry of an earlier record in `opens_` is already settled when a change
    // refers to it.
    if (id > n || (id < n && !fold.opensVisit(id, opens))) continue;
    fold.opens_[k] = id == n;
    outDay[k] = times->out ? DayNumber(times->out->date) : kHere;
  }
  // From the end, the first readable record of a visit is its last state.
  const std::int64_t fromDay = DayNumber(from);
  std::vector<bool> decided(count);
  std::set<std::uint32_t> decidedBefore;
  std::vector<std::pair<std::uint64_t, Visit>> kept;
  for (std::uint64_t k = count; k-- > 0;) {
    if (outDay[k] == kUnreadable) continue;
    const std::uint32_t id = VisitIdOf(record(k));
    // `id - base` stays within `decided`, because the first pass dropped records whose id is above
    // their own number.
    if (id >= base ? decided[id - base] : decidedBefore.contains(id)) continue;
    if (id >= base)
      decided[id - base] = true;
    else
      decidedBefore.insert(id);
    // The visit is marked decided even when it ended too early to keep. Otherwise an older record,
    // from when the child was still here, would bring it back as open.
    if (outDay[k] >= fromDay) kept.emplace_back(base + k, *VisitOfRecord(record(k)));
  }
  // The visits from before the stretch that no record of it changed.
  for (const auto& [n, visit] : before)
    if (!decidedBefore.contains(visit.id) &&
        (visit.here() || DayNumber(visit.out->date) >= fromDay))
      kept.emplace_back(n, visit);
  // In the order the visits were opened, as a whole reading lists them.
  std::sort(kept.begin(), kept.end(),
            [](const auto& x, const auto& y) { return x.second.id < y.second.id; });
  fold.reading_.visits.reserve(kept.size());
  // Through `take`, so that the lookups are filled just as `add` fills them.
  for (const auto& [n, visit] : kept) fold.take(visit, n);
  fold.reading_.wholeRecords = base + count;
  fold.reading_.tornTail = stretch.size() % kAttendanceRecordSize != 0;
  return fold;
}

// Lists the last record of each visit open or ended on `day` or later. With up to 13 of them the
// stretch starts at the next record to be written. With 15, the first 13 are listed and `from` is
// the 14th's id.
std::optional<AttendanceIndex> AttendanceFold::indexFor(const platform::CalendarDate& day) const {
  // A fold kept from a later day no longer has all the visits this index would need.
  if (keptFrom_ && day < *keptFrom_) return std::nullopt;
  std::vector<std::size_t> indices(open_.begin(), open_.end());
  for (auto at = byOutDay_.lower_bound(DayNumber(day)); at != byOutDay_.end(); ++at)
    indices.push_back(at->second);
  // The order by id is what lets `from` cover the rest: visits after the 14th were opened later,
  // so all their records lie in the stretch.
  std::sort(indices.begin(), indices.end(), [&](std::size_t x, std::size_t y) {
    return reading_.visits[x].id < reading_.visits[y].id;
  });
  AttendanceIndex index{day, static_cast<std::uint32_t>(reading_.wholeRecords), {}};
  for (std::size_t k = 0; k < indices.size(); ++k) {
    if (k == attendance_index::kMostListed) {
      index.from = reading_.visits[indices[k]].id;
      break;
    }
    index.listed.push_back(static_cast<std::uint32_t>(lastRecord_[indices[k]]));
  }
  return index;
}

// Whether record `id` opened a visit: from the visits themselves in a whole fold, from `opens_`
// inside the stretch, and before it from known answers or `opens`.
bool AttendanceFold::opensVisit(std::uint32_t id, const OpeningCheck& opens) {
  if (!keptFrom_) return place_.contains(id);
  if (id >= opensBase_) return id - opensBase_ < opens_.size() && opens_[id - opensBase_];
  if (const auto known = opensBefore_.find(id); known != opensBefore_.end()) return known->second;
  if (!opens) return false;
  // A no is remembered as well, so each earlier record is asked about once.
  return opensBefore_[id] = opens(id);
}

// A voided visit keeps nobody in: one without a time out counts as ended on its day in.
std::int64_t AttendanceFold::endDay(const Visit& v) {
  return DayNumber(v.out ? v.out->date : v.in.date);
}

// Each position is in exactly one of `open_` and `byOutDay_`.
void AttendanceFold::place(std::size_t index) {
  const Visit& v = reading_.visits[index];
  if (v.here() && !v.voided)
    open_.insert(index);
  else
    byOutDay_.emplace(endDay(v), index);
}

// Needs the visit as it was when placed; with a changed state it would look in the wrong place and
// leave the old entry behind.
void AttendanceFold::unplace(std::size_t index) {
  const Visit& v = reading_.visits[index];
  if (v.here() && !v.voided) {
    open_.erase(index);
    return;
  }
  auto [from, to] = byOutDay_.equal_range(endDay(v));
  // Several visits can end on the same day, so the one entry with this position is looked for.
  for (auto at = from; at != to; ++at)
    if (at->second == index) {
      byOutDay_.erase(at);
      return;
    }
}

// The pointer leads into the fold's own list and holds only until the fold next changes.
const Visit* AttendanceFold::visit(std::uint32_t id) const {
  const auto found = place_.find(id);
  return found == place_.end() ? nullptr : &reading_.visits[found->second];
}

// Trailing spaces of the key are dropped; otherwise the name must match exactly, case included.
const Visit* AttendanceFold::openVisitOf(std::string_view nameKey) const {
  std::string key(nameKey);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  // The latest: one left open on an earlier day stays behind today's.
  for (auto at = open_.rbegin(); at != open_.rend(); ++at)
    if (reading_.visits[*at].childName == key) return &reading_.visits[*at];
  return nullptr;
}

std::vector<Visit> AttendanceFold::recent(const platform::CalendarDate& from) const {
  std::set<std::size_t> indices(open_);
  // Visits that ended on `from` itself are included, and open ones are taken however old they are.
  for (auto at = byOutDay_.lower_bound(DayNumber(from)); at != byOutDay_.end(); ++at)
    indices.insert(at->second);
  std::vector<Visit> out;
  out.reserve(indices.size());
  for (const std::size_t index : indices) out.push_back(reading_.visits[index]);
  // A fold keeping only recent visits places a later record of a visit left out at the end.
  std::sort(out.begin(), out.end(), [](const Visit& x, const Visit& y) { return x.id < y.id; });
  return out;
}

// `first` must be the number the first appended record will get, since new visits take their ids
// from it. With `first` 40, a new visit with a reason is 40, its reason record 41 and the next new
// visit 42. The ids are also set in `visits`.
std::vector<AttendanceBytes> ChangeRecords(const AttendanceFold& now, std::vector<Visit>& visits,
                                           std::uint64_t first) {
  std::vector<AttendanceBytes> out;
  for (Visit& visit : visits) {
    const std::uint64_t n = first + out.size();
    const Visit* before = visit.id == Visit::kNewVisit ? nullptr : now.visit(visit.id);
    if (visit.id == Visit::kNewVisit) visit.id = static_cast<std::uint32_t>(n);
    out.push_back(AttendanceRecordOf(visit, visit.id));
    // A reason the visit already has is not written again.
    if (!visit.reason.empty() && (before == nullptr || before->reason != visit.reason))
      out.push_back(ReasonRecordOf({visit.id, visit.childName, visit.reason}));
  }
  return out;
}

std::string TimeText(int minute) {
  // By hand where the hour has two digits: an export writes two times a visit.
  if (minute >= 0 && minute < 100 * 60) {
    const int hour = minute / 60, m = minute % 60;
    return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
            static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
  }
  char text[8];
  // The remainder keeps the hour to two digits, so the text fits the buffer.
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60 % 100, minute % 60);
  return text;
}

// Takes only the full five characters from 00:00 to 23:59; "9:05" and "24:00" give none.
std::optional<int> MinuteOfTimeText(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  for (std::size_t k : {0u, 1u, 3u, 4u})
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  const int hour = (text[0] - '0') * 10 + (text[1] - '0');
  const int minute = (text[3] - '0') * 10 + (text[4] - '0');
  if (hour > 23 || minute > 59) return std::nullopt;
  return hour * 60 + minute;
}

// Cuts the visit to the day, midnight to midnight. In at 23:00 and out at 01:30 gives 60 minutes
// on the first day and 90 on the second. A visit without a time out counts nothing yet.
int MinutesOnDay(const Visit& visit, const platform::CalendarDate& day) {
  if (!visit.out) return 0;
  const std::int64_t dayStart = DayNumber(day) * kMinutesPerDay;
  const std::int64_t from = std::max(MinuteNumber(visit.in), dayStart);
  const std::int64_t to = std::min(MinuteNumber(*visit.out), dayStart + kMinutesPerDay);
  return to > from ? static_cast<int>(to - from) : 0;
}

int VisitMinutes(const Visit& visit) {
  if (!visit.out) return 0;
  return static_cast<int>(MinuteNumber(*visit.out) - MinuteNumber(visit.in));
}

std::string HoursText(int minutes) {
  // Hundredths of an hour rounded half up, in whole numbers so that 0.125 stays 0.13.
  const long hundredths = (static_cast<long>(minutes) * 100 + 30) / 60;
  if (hundredths >= 0) {
    std::string text = std::to_string(hundredths / 100);
    const long cents = hundredths % 100;
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
  return text;
}

// Day 0 is 1970-01-01. A year starting in March has its leap day last, so the days before a month
// are the same every year: April is `mp` 1, and (153 + 2) / 5 = 31. The date is not checked.
std::int64_t DayNumber(const platform::CalendarDate& date) {
  // Days from the civil calendar, counted in eras of 400 years from March.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Rounds down for years below zero too, which keeps `yoe` within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (date.month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Undoes `DayNumber` step by step. January and February are `mp` 10 and 11 of the March year
// before, so they get one year added.
platform::CalendarDate DateOfDayNumber(std::int64_t day) {
  const std::int64_t z = day + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

// Monday is 0 and Sunday 6. The added 7 keeps days before 1970 from going negative: day -1 gives
// (-1 + 7 + 3) % 7 = 2, a Wednesday.
int Weekday(const platform::CalendarDate& date) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((DayNumber(date) % 7) + 7 + 3) % 7);
}

// Monday to Sunday around the date: 1970-01-01 gives 1969-12-29 to 1970-01-04.
std::array<platform::CalendarDate, 7> WeekOf(const platform::CalendarDate& date) {
  const std::int64_t monday = DayNumber(date) - Weekday(date);
  std::array<platform::CalendarDate, 7> week;
  for (int k = 0; k < 7; ++k) week[static_cast<std::size_t>(k)] = DateOfDayNumber(monday + k);
  return week;
}

// Entry 0 is Monday. A visit over midnight is split between its days, and whatever falls outside
// the week is left out.
std::array<int, 7> WeekMinutes(const std::vector<Visit>& visits,
                               const platform::CalendarDate& date) {
  const auto week = WeekOf(date);
  std::array<int, 7> minutes{};
  for (const Visit& v : visits)
    if (Billable(v))
      for (std::size_t d = 0; d < week.size(); ++d) minutes[d] += MinutesOnDay(v, week[d]);
  return minutes;
}

// Matches names as `openVisitOf` does and keeps the order of `visits`.
std::vector<Visit> VisitsOf(const std::vector<Visit>& visits, std::string_view nameKey) {
  std::string key(nameKey);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  std::vector<Visit> out;
  for (const Visit& v : visits)
    if (v.childName == key) out.push_back(v);
  return out;
}

}  // namespace records
