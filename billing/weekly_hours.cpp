#include "billing/invoice.h"
#include "kit/window.h"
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

std::optional<WeeklyHours> RunWeeklyHours(services::AppState& state) {
  const kit::Window window(state.ui, WeeklyHoursWindow(state.ui));
  kit::FormOptions options;
  options.originCol = window.layout().frame.left;
  options.originRow = window.layout().frame.top;
  kit::Form form(state.ui, WeeklyHoursItems(), options);

  // F10 finishes the window as Continue does.
  const int result = form.run();
  if (result != kContinueResult && result != kit::Finished) return std::nullopt;
  WeeklyHours week;
  for (std::size_t d = 0; d < records::kWeekdays; ++d) week.hours[d] = form.value(d);
  week.total = AmountFieldText(WeeklyTotal(week.hours));
  return week;
}

}  // namespace billing
