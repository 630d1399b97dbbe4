// Attendance, Correct a visit: the visits the office has to mend, or any child's visits of
// any date; a visit's times and people typed anew, or the visit voided, each with a reason.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "attendance/attendance.h"
#include "attendance/door_lines.h"
#include "attendance/door_moment.h"
#include "attendance/time_field.h"
#include "kit/field_editing.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "kit/window.h"
#include "records/attendance_reason.h"
#include "records/child_names.h"
#include "records/visit_corrections.h"
#include "records/visit_standing.h"
#include "services/attendance_store.h"
#include "services/services.h"

namespace attendance {

namespace {

// What the form returns for F8. It must differ from kit::Escaped and kit::Finished, as CorrectOne
// tells the three apart.
constexpr int kVoidResult = 21;
constexpr std::size_t kNameWidth = 25;
constexpr int kReasonWidth = 48;
constexpr int kFieldCol = 19;  // where the fields start, their labels before them

// The places of the fields in CorrectOne's form, used with value and setValue; the order must
// match the items given to the form there.
enum Field : std::size_t { TimeIn, TimeOut, Brought, Collected, Reason };

void Tell(services::AppState& state, const std::string& text) {
  services::ShowProblem(state.ui, services::BoxLines(text));
}

std::string DayText(const platform::CalendarDate& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.month % 100, day.day % 100,
                day.year % 10000);
  return text;
}

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

// "AMY SMITH   09/13/1996  08:20-open   open".
std::string VisitLine(const records::Visit& v, const platform::CalendarDate& today, bool withName) {
  // A visit without a time out reads "08:20-open".
  std::string times = records::TimeText(v.in.minute) + "-" +
                      (v.out ? records::TimeText(v.out->minute) : std::string("open"));
  std::string line = withName ? Padded(v.childName, kNameWidth) + "  " : std::string();
  // "08:20-16:40" has 11 characters, so 12 holds either form of the times and keeps the next
  // column straight.
  line += DayText(v.in.date) + "  " + Padded(times, 12) + "  ";
  // The standing has the last column to itself when it has a word; "corrected" shows only when it
  // has none.
  const std::string word = records::StandingWord(records::StandingOf(v, today));
  if (!word.empty()) return line + word;
  return line + (v.corrected ? "corrected" : "");
}

// The list to choose from; its first line leads to any child and date. None on Esc.
std::optional<std::size_t> Choose(services::AppState& state, const std::string& title,
                                  std::vector<std::string> lines) {
  kit::PickListSpec look = DoorList(state.ui, title, 0);
  const std::size_t chosen = kit::RunPickList(state.ui, look, lines);
  // An index comes back even when the user leaves, so the key has to be looked at before the index
  // is used.
  const int key = state.ui.lastKey();
  if (key == kit::key::Esc || key == kit::key::CloseClick) return std::nullopt;
  return chosen;
}

std::optional<platform::CalendarDate> TypedDay(services::AppState& state,
                                               const platform::CalendarDate& start) {
  kit::WindowSpec layout;
  layout.frame = {23, 10, 58, 14};
  layout.borderStyle = 2;
  layout.title = " VISITS OF THE DAY ";
  layout.footer = " Enter or F10 goes on   Esc leaves ";
  const kit::Window window(state.ui, layout);
  kit::ItemSpec item = kit::PictureItem("Day : ", 12, 2, "##/##/####");
  item.eraseOnFirstKey = true;
  item.accepts = [](std::string_view digits) { return platform::DigitsDate(digits).has_value(); };
  item.refusal = "Not A Real Date";
  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui, {item}, options);
  // The start value is bare digits in the picture's order, month, day, year: 09/13/1996 is set as
  // "09131996".
  form.setValue(0, TwoDigits(start.month) + TwoDigits(start.day) + std::to_string(start.year));
  for (;;) {
    const int result = form.run();
    if (result == kit::Escaped) return std::nullopt;
    if (result == kit::Finished) return platform::DigitsDate(form.value(0));
  }
}

// The form over `visit` (a new one when its id is kNewVisit); records its change, or says
// why not.
void CorrectOne(services::AppState& state, records::AttendanceStore& store,
                const records::Visit& visit) {
  // A new visit differs in four ways: no F8, empty fields, no reason demanded here, and AddVisit
  // in place of CorrectVisit.
  const bool isNew = visit.id == records::Visit::kNewVisit;
  kit::WindowSpec layout;
  layout.frame = {6, 8, 75, 17};
  layout.borderStyle = 2;
  // The day stands in the title because it cannot be changed here; only times, names and the
  // reason are typed.
  layout.title = " " + visit.childName + "  " + DayText(visit.in.date) + " ";
  layout.footer = isNew ? " F10 records   Esc leaves " : " F10 records   F8 voids   Esc leaves ";
  const kit::Window window(state.ui, layout);
  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  // F8 is bound only for a stored visit, since voiding needs an id to act on.
  if (!isNew) options.keys.actions[kit::key::F8] = kVoidResult;
  kit::Form form(state.ui,
                 {TimeItem("Time In : ", 2, false, {}, kFieldCol),
                  TimeItem("Time Out : ", 3, true, "while open", kFieldCol),
                  kit::TextItem("Brought by : ", kFieldCol, 4, static_cast<int>(kNameWidth)),
                  kit::TextItem("Collected by : ", kFieldCol, 5, static_cast<int>(kNameWidth)),
                  kit::TextItem("Reason : ", kFieldCol, 7, kReasonWidth)},
                 options);
  if (!isNew) {
    form.setValue(TimeIn, DigitsOf(visit.in.minute));
    form.setValue(TimeOut, visit.out ? DigitsOf(visit.out->minute) : "");
    form.setValue(Brought, visit.broughtBy);
    form.setValue(Collected, visit.collectedBy);
  }
  for (;;) {
    // Every refusal below comes back here with the same form, so what was typed is still there to
    // be mended.
    const int result = form.run(form.focus());
    if (result == kit::Escaped) return;
    if (result != kit::Finished && result != kVoidResult) continue;
    const std::string reason(kit::field::TrimBlanks(form.value(Reason)));
    // This stands before the split between voiding and correcting, so both need a reason, and one
    // of blanks alone counts as none. For a new visit an empty reason goes on to AddVisit.
    if (!isNew && reason.empty()) {
      Tell(state, "Say why in the reason: a correction needs one.");
      continue;
    }
    const auto minuteIn = TypedMinute(form.value(TimeIn));
    const auto minuteOut = TypedMinute(form.value(TimeOut));
    // TypedMinute gives none both for blank and for a wrong time, so Blank separates them: a blank
    // time out means still open, anything else unreadable is refused. Voiding ignores the times
    // and skips this check.
    if (result != kVoidResult && (!minuteIn || (!minuteOut && !Blank(form.value(TimeOut))))) {
      Tell(state, "A time such as 08:05 in, and out one or none while the child is here.");
      continue;
    }
    // Only a starting value, as the type needs one; both branches below replace it before it is
    // looked at.
    platform::Outcome<records::Visit> done = platform::Failure{""};
    if (result == kVoidResult) {
      done = records::VoidVisit(store, visit.id, reason);
    } else {
      const records::Moment in{visit.in.date, *minuteIn};
      std::optional<records::Moment> out;
      // A time out keeps its old date, or takes the day the visit began if it had none: a visit of
      // 09/13 still open, given 16:40, ends on 09/13. CorrectTodaysTimes uses today there instead.
      if (minuteOut) out = records::Moment{visit.out ? visit.out->date : visit.in.date, *minuteOut};
      const std::string brought(kit::field::TrimBlanks(form.value(Brought)));
      const std::string collected(kit::field::TrimBlanks(form.value(Collected)));
      done = isNew
                 ? records::AddVisit(store, {visit.childName, in, out, brought, collected}, reason)
                 : records::CorrectVisit(store, visit.id, {in, out, brought, collected}, reason);
    }
    // The box closes only once the change is stored; a failure is shown and the form runs again.
    if (done) return;
    Tell(state, done.message());
  }
}

// Any child, any date: the child's visits of the day typed, and a new one.
void CorrectOfDay(services::AppState& state, records::AttendanceStore& store,
                  const platform::CalendarDate& today) {
  if (!services::ChooseChild(state)) return;
  const auto day = TypedDay(state, today);
  if (!day) return;
  // The visits are read after the child and day are settled, so Esc in either question costs no
  // read.
  const auto reading = store.read();
  if (!reading) return Tell(state, reading.message());
  const std::string key = records::NameKey(state.currentChild);
  // Visits count by the day they began, whatever day they ended.
  std::vector<records::Visit> ofDay;
  for (const records::Visit& v : records::VisitsOf(reading->visits, key))
    if (v.in.date == *day) ofDay.push_back(v);
  std::vector<std::string> lines{"A visit not signed in at the door"};
  for (const records::Visit& v : ofDay) lines.push_back(VisitLine(v, today, false));
  const auto chosen = Choose(state, " " + key + "  " + DayText(*day) + " ", lines);
  if (!chosen) return;
  if (*chosen > 0) return CorrectOne(state, store, ofDay[*chosen - 1]);
  // CorrectOne takes this for a new visit by its id, so the default id has to be kNewVisit.
  records::Visit fresh;
  fresh.childName = key;
  // Only the date matters. Minute 0 is neither shown nor stored, because CorrectOne leaves a new
  // visit's fields empty and takes the minute from what is typed.
  fresh.in = {*day, 0};
  CorrectOne(state, store, fresh);
}

}  // namespace

// Handles one visit and returns; the list is not shown again after a correction. The visits to
// mend come with the child's name, as they can belong to different children, and the first line
// leads to CorrectOfDay for everything else. With nothing to mend the title says 0 and that line
// stands alone.
void RunCorrectVisit(services::AppState& state) {
  records::AttendanceStore& store = services::AttendanceStoreOf(state);
  const records::Moment now = Now(state.clock);
  const auto reading = store.read();
  if (!reading) return Tell(state, reading.message());
  const auto toMend = records::VisitsToMend(reading->visits, now.date);
  std::vector<std::string> lines{"Any child, any date"};
  for (const records::Visit& v : toMend) lines.push_back(VisitLine(v, now.date, true));
  const auto chosen =
      Choose(state, " Correct a visit: " + std::to_string(toMend.size()) + " to mend ", lines);
  if (!chosen) return;
  if (*chosen == 0) return CorrectOfDay(state, store, now.date);
  // The first line is not a visit, so the index is one less than the line.
  CorrectOne(state, store, toMend[*chosen - 1]);
}

}  // namespace attendance
