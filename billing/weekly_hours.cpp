/*
 * Opens the window where the hours of a week are entered for billing, with attended days already
 * filled in. MinutesToBill works out the minutes of each day from the current child's visits and
 * drops days already billed; RunWeeklyHours offers these as text and returns what the form holds
 * at the end. The arrays and the form's first items share one index per weekday, so their order
 * must stay the same.
 */
#include <algorithm>

#include "billing/invoice.h"
#include "kit/window.h"
#include "records/attendance_record.h"
#include "records/child_names.h"
#include "services/attendance_store.h"
#include "services/colours.h"

namespace billing {

namespace {

kit::WindowSpec WeeklyHoursWindow(const kit::Ui& ui, const WeekDays& billed) {
  using services::Role;
  kit::WindowSpec layout;
  layout.frame = {30, 4, 53, 21};
  layout.borderStyle = 4;
  layout.borderAttr = services::Attr(ui, Role::WeeklyHoursBorder);
  layout.titleAttr = services::Attr(ui, Role::WeeklyHoursTitle);
  layout.interiorAttr = services::Attr(ui, Role::WeeklyHoursInside);
  layout.title = "Weekly Hours";
  // Two columns go to the borders. The width is held at 0 or more before the cast, since a
  // negative one would become a huge size.
  layout.footer =
      BilledDaysLine(billed, static_cast<std::size_t>(std::max(layout.frame.width() - 2, 0)));
  return layout;
}

}  // namespace

std::array<int, records::kWeekdays> MinutesToBill(services::AppState& state,
                                                  const platform::CalendarDate& day,
                                                  const WeekDays& billed) {
  records::AttendanceStore& store = services::AttendanceStoreOf(state);
  // Read from the first day of the week that holds `day`, so visits earlier in that week are
  // included.
  const auto recent = store.recent(records::WeekOf(day)[0]);
  // A failed reading gives zero for every day: the window then opens with nothing filled in, and
  // no error is passed on.
  if (!recent) return {};
  auto minutes =
      records::WeekMinutes(records::VisitsOf(*recent, records::NameKey(state.currentChild)), day);
  for (std::size_t d = 0; d < minutes.size(); ++d)
    if (billed[d]) minutes[d] = 0;
  return minutes;
}

// Digits that give no real date fall back to today, so the caller always gets a day.
platform::CalendarDate HoursWeekDay(std::string_view throughDigits,
                                    const platform::CalendarDate& today) {
  return platform::DigitsDate(throughDigits).value_or(today);
}

std::optional<WeeklyHours> RunWeeklyHours(services::AppState& state,
                                          const platform::CalendarDate& day,
                                          const WeekDays& billed) {
  const kit::Window window(state.ui, WeeklyHoursWindow(state.ui, billed));
  kit::FormOptions options;
  options.originCol = window.layout().frame.left;
  options.originRow = window.layout().frame.top;
  kit::Form form(state.ui, WeeklyHoursItems(), options);
  // Each day of the week that the child attended and that is not billed yet is filled with
  // its hours.
  const auto minutes = MinutesToBill(state, day, billed);
  // A day with no minutes is left untouched instead of being set to a zero.
  for (std::size_t d = 0; d < records::kWeekdays; ++d)
    if (minutes[d] > 0) form.setValue(d, records::HoursText(minutes[d]));

  // F10 finishes the window as Continue does.
  const int result = form.run();
  if (result != kContinueResult && result != kit::Finished) return std::nullopt;
  WeeklyHours week;
  // Tells whether any hours were offered, even if the office then changed or cleared them.
  week.filled = minutes != std::array<int, records::kWeekdays>{};
  for (std::size_t d = 0; d < records::kWeekdays; ++d) week.hours[d] = form.value(d);
  // Added up from the hours as the form holds them, not from the minutes, so corrections count.
  week.total = AmountFieldText(WeeklyTotal(week.hours));
  return week;
}

}  // namespace billing
