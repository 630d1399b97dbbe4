/*
 * Lets the user retype the times of the visit TodaysVisit picks and records them under that
 * visit's id. Only the minutes are typed; the dates come from the visit or from today. An empty
 * result means either stored or left with Esc, and a failure is handed to the caller to show.
 */
#include "attendance/times_correction.h"

#include "attendance/door_lines.h"
#include "attendance/time_field.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/window.h"
#include "records/child_names.h"

namespace attendance {

std::optional<platform::Failure> CorrectTodaysTimes(
    services::AppState& state, records::AttendanceStore& store, const records::ChildRecord& child,
    const std::vector<records::Visit>& visitsOfChild, const platform::CalendarDate& today) {
  const records::Visit* visit = TodaysVisit(visitsOfChild, today);
  if (visit == nullptr)
    return platform::Failure{records::NameKey(child) + " has no visit today to correct."};
  kit::WindowSpec layout;
  layout.frame = {24, 9, 57, 15};
  layout.borderStyle = 2;
  layout.title = " CORRECT TODAY'S TIMES ";
  const kit::Window window(state.ui, layout);
  state.ui.screen().write(26, 14, "F10 records   Esc leaves", layout.interiorAttr);
  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui, {TimeItem("Time In : ", 2, false), TimeItem("Time Out : ", 3, true)},
                 options);
  form.setValue(0, DigitsOf(visit->in.minute));
  form.setValue(1, visit->out ? DigitsOf(visit->out->minute) : "");
  for (;;) {
    const int result = form.run(form.focus());
    if (result == kit::Escaped) return std::nullopt;
    if (result != kit::Finished) continue;
    // The form is relied on to finish only with values TimeItem accepts, so the time in is read
    // without a check.
    const records::Moment in{visit->in.date, *TypedMinute(form.value(0))};
    // A time out keeps the date it had. A visit still open gets today's, so one open since Friday
    // and closed here on Monday ends on Monday.
    std::optional<records::Moment> out;
    if (!Blank(form.value(1)))
      out = records::Moment{visit->out ? visit->out->date : today, *TypedMinute(form.value(1))};
    const auto corrected = records::CorrectTimes(store, visit->id, in, out);
    if (corrected) return std::nullopt;
    return corrected.failure();
  }
}

}  // namespace attendance
