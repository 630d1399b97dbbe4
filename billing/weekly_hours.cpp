/*
 * Runs the window in which the hours of a week are entered day by day. The form is first filled
 * from the attendance records, then the user may change it, and the result is the seven texts with
 * their total. Items 0 to 6 of the form are the days in the order WeeklyHoursItems lists them, and
 * the loops here depend on that.
 */
#include "billing/invoice.h"
#include "kit/window.h"
#include "records/attendance_record.h"
#include "records/child_names.h"
#include "services/attendance_store.h"
#include "services/colours.h"

namespace billing {

namespace {

kit::WindowSpec WeeklyHoursWindow(const kit::Ui& ui) {
  using services::Role;
  kit::WindowSpec layout;
  layout.frame = {30, 4, 53, 21};
  layout.borderStyle = 4;
  layout.borderAttr = services::Attr(ui, Role::WeeklyHoursBorder);
  layout.titleAttr = services::Attr(ui, Role::WeeklyHoursTitle);
  layout.interiorAttr = services::Attr(ui, Role::WeeklyHoursInside);
  layout.title = "Weekly Hours";
  return layout;
}

// Fills each day of this week that the child attended with its hours, from the sign-ins;
// the days stay empty when the visits cannot be read.
void FillAttendedHours(services::AppState& state, kit::Form& form) {
  const platform::DateTime now = state.clock.now();
  const platform::CalendarDate today{now.year, now.month, now.day};
  records::AttendanceStore& store = services::OpenAttendanceStore(state);
  const auto recent = store.recent(records::WeekOf(today)[0]);
  if (!recent) return;
  const auto minutes =
      records::WeekMinutes(records::VisitsOf(*recent, records::NameKey(state.currentChild)), today);
  // A day without minutes is left empty instead of showing a zero.
  for (std::size_t d = 0; d < records::kWeekdays; ++d)
    if (minutes[d] > 0) form.setValue(d, records::HoursText(minutes[d]));
}

}  // namespace

std::optional<WeeklyHours> RunWeeklyHours(services::AppState& state) {
  const kit::Window window(state.ui, WeeklyHoursWindow(state.ui));
  kit::FormOptions options;
  // The items' columns and rows are given relative to the window, so the form needs the window's
  // corner as its origin.
  options.originCol = window.layout().frame.left;
  options.originRow = window.layout().frame.top;
  kit::Form form(state.ui, WeeklyHoursItems(), options);
  FillAttendedHours(state, form);

  // F10 finishes the window as Continue does.
  const int result = form.run();
  // On any other result, such as Esc, what was typed is dropped and the caller gets no week.
  if (result != kContinueResult && result != kit::Finished) return std::nullopt;
  WeeklyHours week;
  for (std::size_t d = 0; d < records::kWeekdays; ++d) week.hours[d] = form.value(d);
  // The total is worked out from the texts as they stand at the end, so changes made by hand
  // count.
  week.total = AmountFieldText(WeeklyTotal(week.hours));
  return week;
}

}  // namespace billing
