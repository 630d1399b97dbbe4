#include "attendance/door_lines.h"

#include "records/attendance_people.h"
#include "records/child_names.h"

namespace attendance {

namespace {

constexpr std::size_t kNameWidth = 25;
constexpr std::size_t kStateWidth = 9;
constexpr std::size_t kAllergiesWidth = 38;

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

std::string TodayState(const std::vector<records::Visit>& visitsOfChild,
                       const platform::CalendarDate& today) {
  const records::Visit* last = nullptr;
  for (const records::Visit& v : visitsOfChild) {
    if (v.here()) return "IN " + records::TimeText(v.in.minute);
    if (v.in.date == today || v.out->date == today) last = &v;
  }
  return last ? "OUT " + records::TimeText(last->out->minute) : std::string();
}

std::vector<DoorLine> DoorLines(records::Roster& roster, const std::vector<records::Visit>& visits,
                                const platform::CalendarDate& today) {
  std::vector<DoorLine> lines;
  for (std::uint32_t i = 1; i <= roster.count(); ++i) {
    const records::ChildRecord& child = roster.at(i);
    if (!records::IsCurrentChild(child, today)) continue;
    const std::string key = records::NameKey(child);
    lines.push_back({i, Padded(key, kNameWidth) + "  " +
                            Padded(TodayState(records::VisitsOf(visits, key), today), kStateWidth) +
                            "  " +
                            Padded(records::StoredText(child.bytes(), records::child::allergies),
                                   kAllergiesWidth)});
  }
  return lines;
}

}  // namespace attendance
