/*
 * Builds what the door's lists show. DoorLines walks the roster, and for each current child
 * TodaysVisit picks the one visit that matters, TodayState words it, and Padded lines the columns
 * up. DoorList and DrawDoorHeading give the list its frame and colours and the heading and key
 * hint around it.
 */
#include "attendance/door_lines.h"

#include <algorithm>

#include "records/attendance_people.h"
#include "records/child_names.h"
#include "records/visits_by_child.h"
#include "services/colours.h"

namespace attendance {

namespace {

// The three columns with two gaps of two spaces come to 25 + 2 + 9 + 2 + 38 = 76, the itemWidth
// set in DoorList; change them together.
constexpr std::size_t kNameWidth = 25;
// Just fits "OUT 16:40", the longest state of a visit that is not open since an earlier day.
constexpr std::size_t kStateWidth = 9;
constexpr std::size_t kAllergiesWidth = 38;

constexpr const char* kWeekdayNames[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// A visit left open since an earlier day says since when: "IN Fri 08:20".
std::string TodayState(const records::Visit* visit, const platform::CalendarDate& today) {
  if (visit == nullptr) return {};
  if (visit->here() && visit->in.date < today)
    return std::string("IN ") + kWeekdayNames[records::Weekday(visit->in.date)] + " " +
           records::TimeText(visit->in.minute);
  if (visit->here()) return "IN " + records::TimeText(visit->in.minute);
  // Reached only when the child is no longer here, so the visit is taken to have its time out.
  return "OUT " + records::TimeText(visit->out->minute);
}

}  // namespace

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

void DrawDoorHeading(services::AppState& state, std::string_view heading,
                     std::string_view keyHint) {
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t hint = services::Attr(state.ui, services::Role::KeyHint);
  screen.fill({1, 2, kit::kColumns, 3}, ' ', services::Attr(state.ui, services::Role::WorkArea));
  screen.write(4, 3, heading, hint);
  screen.write(1 + (kit::kColumns - static_cast<int>(keyHint.size())) / 2, 24, keyHint, hint);
}

kit::PickListSpec DoorList(const kit::Ui& ui, std::string title, int alsoEndsOn) {
  kit::PickListSpec list;
  list.window.frame = {2, 4, 79, 23};
  list.window.borderStyle = 2;
  list.window.borderAttr = list.window.titleAttr = list.window.interiorAttr =
      services::Attr(ui, services::Role::DoorList);
  list.highlightAttr = services::Attr(ui, services::Role::DoorListChosen);
  list.window.title = std::move(title);
  list.window.closeMark = true;
  list.window.shadow = false;
  list.itemWidth = 76;
  list.alsoEndsOn = alsoEndsOn;
  return list;
}

const records::Visit* TodaysVisit(const std::vector<records::Visit>& visitsOfChild,
                                  const platform::CalendarDate& today) {
  // Both point into visitsOfChild, so the result is good only while the caller's vector lives
  // unchanged.
  const records::Visit* last = nullptr;
  const records::Visit* earlier = nullptr;
  for (const records::Visit& v : visitsOfChild) {
    if (v.voided) continue;  // signed in by mistake: as if never
    // An open visit of today wins at once; the other two kinds must wait for the end of the loop,
    // where a later one in the vector replaces an earlier one.
    if (v.here() && !(v.in.date < today)) return &v;
    if (v.here())
      earlier = &v;
    else if (v.in.date == today || v.out->date == today)
      last = &v;
  }
  return last != nullptr ? last : earlier;
}

std::vector<DoorLine> DoorLines(records::Roster& roster, const std::vector<records::Visit>& visits,
                                const platform::CalendarDate& today) {
  std::vector<DoorLine> lines;
  const records::VisitsByChild byChild(visits);
  // Roster places count from 1, and children who are not current are skipped, so a line's position
  // in the list is not its roster place; each line carries its own.
  for (std::uint32_t i = 1; i <= roster.count(); ++i) {
    const records::ChildRecord& child = roster.at(i);
    if (!records::IsCurrentChild(child, today)) continue;
    const std::string key = records::NameKey(child);
    const std::vector<records::Visit> ofChild = byChild.of(key);
    // A longer state takes its room from the allergies.
    const std::string state = TodayState(TodaysVisit(ofChild, today), today);
    // "IN Fri 08:20" has 12 characters, so the state column grows from 9 to 12 and the allergies
    // shrink from 38 to 35, leaving the line at 76.
    const std::size_t stateWidth = std::max(kStateWidth, state.size());
    lines.push_back({i, Padded(key, kNameWidth) + "  " + Padded(state, stateWidth) + "  " +
                            Padded(records::StoredText(child.bytes(), records::child::allergies),
                                   kAllergiesWidth + kStateWidth - stateWidth)});
  }
  return lines;
}

}  // namespace attendance
