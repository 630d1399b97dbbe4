#include "billing/invoice.h"
#include "kit/window.h"

namespace billing {

namespace {

kit::WindowSpec WeeklyHoursWindow() {
  kit::WindowSpec spec;
  spec.frame = {30, 4, 53, 21};
  spec.borderStyle = 4;
  spec.borderAttr = 9;
  spec.titleAttr = 15;
  spec.interiorAttr = 14;
  spec.title = "Weekly Hours";
  return spec;
}

}  // namespace

WeeklyHours RunWeeklyHours(shell::AppState& state) {
  const kit::Window window(state.ui, WeeklyHoursWindow());
  kit::FormOptions options;
  options.originCol = window.spec().frame.left;
  options.originRow = window.spec().frame.top;
  options.keys = state.formKeys;
  kit::Form form(state.ui, WeeklyHoursItems(), options);

  const int result = form.run();
  WeeklyHours week;
  for (std::size_t d = 0; d < records::kWeekdays; ++d) week.hours[d] = form.value(d);
  // F10 finishes the window as Continue does; only Esc leaves it without a total.
  if (result == kContinueResult || result == kit::Finished)
    week.total = AmountFieldText(WeeklyTotal(week.hours));
  return week;
}

}  // namespace billing
