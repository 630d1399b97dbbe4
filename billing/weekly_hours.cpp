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

}  // namespace

std::array<int, records::kWeekdays> AttendedMinutes(services::AppState& state,
                                                    const platform::CalendarDate& day) {
  records::AttendanceStore& store = services::AttendanceStoreOf(state);
  const auto recent = store.recent(records::WeekOf(day)[0]);
  if (!recent) return {};
  return records::WeekMinutes(records::VisitsOf(*recent, records::NameKey(state.currentChild)),
                              day);
}

platform::CalendarDate HoursWeekDay(std::string_view throughDigits,
                                    const platform::CalendarDate& today) {
  return platform::DigitsDate(throughDigits).value_or(today);
}

std::optional<WeeklyHours> RunWeeklyHours(services::AppState& state,
                                          const platform::CalendarDate& day) {
  const kit::Window window(state.ui, WeeklyHoursWindow(state.ui));
  kit::FormOptions options;
  options.originCol = window.layout().frame.left;
  options.originRow = window.layout().frame.top;
  kit::Form form(state.ui, WeeklyHoursItems(), options);
  // Each day of the week that the child attended is filled with its hours.
  const auto minutes = AttendedMinutes(state, day);
  for (std::size_t d = 0; d < records::kWeekdays; ++d)
    if (minutes[d] > 0) form.setValue(d, records::HoursText(minutes[d]));

  // F10 finishes the window as Continue does.
  const int result = form.run();
  if (result != kContinueResult && result != kit::Finished) return std::nullopt;
  WeeklyHours week;
  week.filled = minutes != std::array<int, records::kWeekdays>{};
  for (std::size_t d = 0; d < records::kWeekdays; ++d) week.hours[d] = form.value(d);
  week.total = AmountFieldText(WeeklyTotal(week.hours));
  return week;
}

}  // namespace billing
