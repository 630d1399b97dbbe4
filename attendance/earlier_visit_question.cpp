/*
 * Shows the open visit in a box and asks for a time out. The result has three forms: nothing for
 * Esc, an answer without closeAt for a blank field, and an answer with the closing moment. Nothing
 * is stored here; the caller acts on the answer.
 */
#include "attendance/earlier_visit_question.h"

#include <cstdio>

#include "attendance/time_field.h"
#include "kit/form.h"
#include "kit/window.h"

namespace attendance {

namespace {

constexpr const char* kWeekdayNames[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

std::string SinceText(const records::Visit& v) {
  char date[16];
  // The remainders bound the digits of each part, so the date fits the 16 bytes.
  std::snprintf(date, sizeof date, "%02d/%02d/%04d", v.in.date.month % 100, v.in.date.day % 100,
                v.in.date.year % 10000);
  return std::string("in since ") + kWeekdayNames[records::Weekday(v.in.date)] + " " + date + " " +
         records::TimeText(v.in.minute) + ", never out.";
}

}  // namespace

std::optional<EarlierVisitAnswer> AskAboutEarlierVisit(services::AppState& state,
                                                       const records::Visit& earlier) {
  kit::WindowSpec layout;
  layout.frame = {13, 8, 67, 17};
  layout.borderStyle = 2;
  layout.title = " A VISIT LEFT OPEN ";
  const kit::Window window(state.ui, layout);
  kit::Screen& screen = state.ui.screen();
  screen.write(15, 9, earlier.childName + ",", layout.interiorAttr);
  screen.write(15, 10, SinceText(earlier), layout.interiorAttr);
  screen.write(15, 13, "A time closes that visit then (the office checks it);",
               layout.interiorAttr);
  screen.write(15, 14, "blank leaves it open. Then the child is signed in.", layout.interiorAttr);
  screen.write(15, 16, "Enter or F10 goes on   Esc signs nobody in", layout.interiorAttr);
  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui, {TimeItem("Time Out : ", 3, true, "to leave it open")}, options);
  for (;;) {
    // Starting from the form's own focus puts the user back in the same field when the loop comes
    // round.
    const int result = form.run(form.focus());
    if (result == kit::Escaped) return std::nullopt;
    if (result != kit::Finished) continue;
    if (Blank(form.value(0))) return EarlierVisitAnswer{};
    // Blank has been dealt with above, so what is left must be a time; this leans on TimeItem's
    // check having refused the rest. The date is the visit's, not today's: 16:40 typed on Monday
    // for a visit of Friday means Friday 16:40.
    const records::Moment out{earlier.in.date, *TypedMinute(form.value(0))};
    // The time out falls on the visit's own day, after its time in.
    if (out < earlier.in) {
      state.ui.bell();
      continue;
    }
    return EarlierVisitAnswer{out};
  }
}

}  // namespace attendance
