#include "attendance/times_correction.h"

#include "attendance/door_lines.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/window.h"
#include "records/child_names.h"

namespace attendance {

namespace {

constexpr const char* kTimePicture = "##:##";

std::string DigitsOf(int minute) {
  const std::string text = records::TimeText(minute);
  return text.substr(0, 2) + text.substr(3, 2);
}

// The minute typed as four digits; none for blank, and for anything else not a time.
std::optional<int> TypedMinute(std::string_view digits) {
  if (digits.size() != 4) return std::nullopt;
  return records::MinuteOfTimeText(std::string(digits.substr(0, 2)) + ":" +
                                   std::string(digits.substr(2, 2)));
}

bool Blank(std::string_view digits) {
  return digits.find_first_not_of(' ') == std::string_view::npos;
}

kit::ItemSpec TimeItem(std::string label, int row, bool mayBeBlank) {
  kit::ItemSpec item = kit::PictureItem(std::move(label), 14, row, kTimePicture);
  item.accepts = [mayBeBlank](std::string_view value) {
    return (mayBeBlank && Blank(value)) || TypedMinute(value).has_value();
  };
  item.eraseOnFirstKey = true;
  item.closesUp = true;
  item.refusal = mayBeBlank ? "A time such as 16:40, or blank while the child is here"
                            : "A time such as 08:05";
  return item;
}

}  // namespace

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
    const records::Moment in{visit->in.date, *TypedMinute(form.value(0))};
    std::optional<records::Moment> out;
    if (!Blank(form.value(1)))
      out = records::Moment{visit->out ? visit->out->date : today, *TypedMinute(form.value(1))};
    const auto corrected = records::CorrectTimes(store, visit->id, in, out);
    if (corrected) return std::nullopt;
    return corrected.failure();
  }
}

}  // namespace attendance
