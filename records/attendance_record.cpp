#include "records/attendance_record.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace records {

namespace a = attendance;

namespace {

constexpr int kMinutesPerDay = 24 * 60;

std::string Trimmed(std::string text, std::size_t capacity) {
  if (text.size() > capacity) text.resize(capacity);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Field(std::span<const std::uint8_t> record, StringField f) {
  return Trimmed(ReadString(record, f), f.capacity);
}

std::uint32_t VisitIdOf(std::span<const std::uint8_t> record) {
  std::uint32_t id = 0;
  for (int k = 0; k < 4; ++k) id |= static_cast<std::uint32_t>(record[a::visit + k]) << (8 * k);
  return id;
}

std::string DigitsOf(const platform::CalendarDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%04d", d.month, d.day, d.year);
  return text;
}

std::optional<Moment> MomentOf(std::span<const std::uint8_t> record, StringField date,
                               StringField time) {
  const auto day = platform::DigitsDate(StoredView(record, date));
  const auto minute = MinuteOfTimeText(StoredView(record, time));
  if (!day || !minute) return std::nullopt;
  return Moment{*day, *minute};
}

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
  if (!StoredView(record, a::dateOut).empty() || !StoredView(record, a::timeOut).empty()) {
    times.out = MomentOf(record, a::dateOut, a::timeOut);
    if (!times.out || *times.out < times.in) return std::nullopt;
  }
  return times;
}

}  // namespace

AttendanceBytes AttendanceRecordOf(const Visit& visit, std::uint32_t id) {
  AttendanceBytes r;
  r.fill(0x20);
  StoreCut(r, a::childName, visit.childName);
  StoreCut(r, a::dateIn, DigitsOf(visit.in.date));
  StoreCut(r, a::timeIn, TimeText(visit.in.minute));
  StoreCut(r, a::dateOut, visit.out ? DigitsOf(visit.out->date) : "");
  StoreCut(r, a::timeOut, visit.out ? TimeText(visit.out->minute) : "");
  StoreCut(r, a::broughtBy, visit.broughtBy);
  StoreCut(r, a::collectedBy, visit.collectedBy);
  r[a::notOnList] = visit.notOnList ? 'Y' : 'N';
  r[a::corrected] = visit.corrected ? 'Y' : 'N';
  for (int k = 0; k < 4; ++k) r[a::visit + k] = static_cast<std::uint8_t>(id >> (8 * k));
  return r;
}

std::optional<Visit> VisitOfRecord(std::span<const std::uint8_t> record) {
  if (record.size() != kAttendanceRecordSize) return std::nullopt;
  const auto times = TimesOfRecord(record);
  if (!times) return std::nullopt;
  Visit v;
  v.in = times->in;
  v.out = times->out;
  v.childName = Field(record, a::childName);
  v.broughtBy = Field(record, a::broughtBy);
  v.collectedBy = Field(record, a::collectedBy);
  v.notOnList = record[a::notOnList] == 'Y';
  v.corrected = record[a::corrected] == 'Y';
  v.id = VisitIdOf(record);
  return v;
}

AttendanceReading ReadAttendance(std::span<const std::uint8_t> file) {
  AttendanceFold fold;
  fold.add(file);
  return fold.reading();
}

void AttendanceFold::add(std::span<const std::uint8_t> bytes) {
  const std::uint64_t first = reading_.wholeRecords;
  const std::uint64_t count = bytes.size() / kAttendanceRecordSize;
  reading_.tornTail = bytes.size() % kAttendanceRecordSize != 0;
  for (std::uint64_t k = 0; k < count; ++k) {
    const std::uint64_t n = first + k;
    const auto visit =
        VisitOfRecord(bytes.subspan(k * kAttendanceRecordSize, kAttendanceRecordSize));
    // A later record may only change a visit opened before it.
    const bool readable = visit && visit->id <= n && (visit->id == n || opensVisit(visit->id));
    if (keptFrom_) opens_.push_back(readable && visit->id == n);
    if (!readable) {
      reading_.unreadable.push_back(n);
      continue;
    }
    if (!place_.contains(visit->id)) {
      place_.emplace(visit->id, reading_.visits.size());
      reading_.visits.push_back(*visit);
      place(reading_.visits.size() - 1);
    } else {
      const std::size_t index = place_.at(visit->id);
      unplace(index);
      reading_.visits[index] = *visit;
      place(index);
    }
  }
  reading_.wholeRecords = first + count;
}

AttendanceFold AttendanceFold::RecentOf(std::span<const std::uint8_t> file,
                                        const platform::CalendarDate& from) {
  constexpr std::int64_t kUnreadable = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kHere = std::numeric_limits<std::int64_t>::max();
  const std::uint64_t count = file.size() / kAttendanceRecordSize;
  const auto record = [&](std::uint64_t n) {
    return file.subspan(n * kAttendanceRecordSize, kAttendanceRecordSize);
  };
  AttendanceFold fold;
  fold.keptFrom_ = from;
  fold.opens_.resize(count);
  // Each record's day out (kHere while the child is here), by the same rule `add` reads it.
  std::vector<std::int64_t> outDay(count, kUnreadable);
  for (std::uint64_t n = 0; n < count; ++n) {
    const auto times = TimesOfRecord(record(n));
    const std::uint32_t id = VisitIdOf(record(n));
    if (!times || id > n || (id < n && !fold.opens_[id])) continue;
    fold.opens_[n] = id == n;
    outDay[n] = times->out ? DayNumber(times->out->date) : kHere;
  }
  // From the end, the first readable record of a visit is its last state.
  const std::int64_t fromDay = DayNumber(from);
  std::vector<bool> decided(count);
  std::vector<std::uint64_t> kept;
  for (std::uint64_t n = count; n-- > 0;) {
    if (outDay[n] == kUnreadable) continue;
    const std::uint32_t id = VisitIdOf(record(n));
    if (decided[id]) continue;
    decided[id] = true;
    if (outDay[n] >= fromDay) kept.push_back(n);
  }
  // In the order the visits were opened, as a whole reading lists them.
  std::sort(kept.begin(), kept.end(), [&](std::uint64_t x, std::uint64_t y) {
    return VisitIdOf(record(x)) < VisitIdOf(record(y));
  });
  fold.reading_.visits.reserve(kept.size());
  for (const std::uint64_t n : kept) {
    fold.place_.emplace(VisitIdOf(record(n)), fold.reading_.visits.size());
    fold.reading_.visits.push_back(*VisitOfRecord(record(n)));
    fold.place(fold.reading_.visits.size() - 1);
  }
  fold.reading_.wholeRecords = count;
  fold.reading_.tornTail = file.size() % kAttendanceRecordSize != 0;
  return fold;
}

bool AttendanceFold::opensVisit(std::uint32_t id) const {
  return keptFrom_ ? id < opens_.size() && opens_[id] : place_.contains(id);
}

void AttendanceFold::place(std::size_t index) {
  const Visit& v = reading_.visits[index];
  if (v.here())
    open_.insert(index);
  else
    byOutDay_.emplace(DayNumber(v.out->date), index);
}

void AttendanceFold::unplace(std::size_t index) {
  const Visit& v = reading_.visits[index];
  if (v.here()) {
    open_.erase(index);
    return;
  }
  auto [from, to] = byOutDay_.equal_range(DayNumber(v.out->date));
  for (auto at = from; at != to; ++at)
    if (at->second == index) {
      byOutDay_.erase(at);
      return;
    }
}

const Visit* AttendanceFold::visit(std::uint32_t id) const {
  const auto found = place_.find(id);
  return found == place_.end() ? nullptr : &reading_.visits[found->second];
}

const Visit* AttendanceFold::openVisitOf(std::string_view nameKey) const {
  std::string key(nameKey);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  for (const std::size_t index : open_)
    if (reading_.visits[index].childName == key) return &reading_.visits[index];
  return nullptr;
}

std::vector<Visit> AttendanceFold::recent(const platform::CalendarDate& from) const {
  std::set<std::size_t> indices(open_);
  for (auto at = byOutDay_.lower_bound(DayNumber(from)); at != byOutDay_.end(); ++at)
    indices.insert(at->second);
  std::vector<Visit> out;
  out.reserve(indices.size());
  for (const std::size_t index : indices) out.push_back(reading_.visits[index]);
  // A fold keeping only recent visits places a later record of a visit left out at the end.
  std::sort(out.begin(), out.end(), [](const Visit& x, const Visit& y) { return x.id < y.id; });
  return out;
}

std::string TimeText(int minute) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60 % 100, minute % 60);
  return text;
}

std::optional<int> MinuteOfTimeText(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  for (std::size_t k : {0u, 1u, 3u, 4u})
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  const int hour = (text[0] - '0') * 10 + (text[1] - '0');
  const int minute = (text[3] - '0') * 10 + (text[4] - '0');
  if (hour > 23 || minute > 59) return std::nullopt;
  return hour * 60 + minute;
}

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
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
  return text;
}

std::int64_t DayNumber(const platform::CalendarDate& date) {
  // Days from the civil calendar, counted in eras of 400 years from March.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (date.month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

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

int Weekday(const platform::CalendarDate& date) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((DayNumber(date) % 7) + 7 + 3) % 7);
}

std::array<platform::CalendarDate, 7> WeekOf(const platform::CalendarDate& date) {
  const std::int64_t monday = DayNumber(date) - Weekday(date);
  std::array<platform::CalendarDate, 7> week;
  for (int k = 0; k < 7; ++k) week[static_cast<std::size_t>(k)] = DateOfDayNumber(monday + k);
  return week;
}

std::array<int, 7> WeekMinutes(const std::vector<Visit>& visits,
                               const platform::CalendarDate& date) {
  const auto week = WeekOf(date);
  std::array<int, 7> minutes{};
  for (const Visit& v : visits)
    for (std::size_t d = 0; d < week.size(); ++d) minutes[d] += MinutesOnDay(v, week[d]);
  return minutes;
}

std::vector<Visit> VisitsOf(const std::vector<Visit>& visits, std::string_view nameKey) {
  std::string key(nameKey);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  std::vector<Visit> out;
  for (const Visit& v : visits)
    if (v.childName == key) out.push_back(v);
  return out;
}

}  // namespace records
