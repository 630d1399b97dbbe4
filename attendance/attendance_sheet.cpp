/*
 * Prints attendance sheets: one child's visits of a month, or the visits of one day. The user
 * picks the sheet, then types the month or day over today's date as the starting value, and the
 * visits are read only after that. Esc at a question ends the run with nothing printed, and a
 * failed read shows its message instead. Both ways end in Print, which asks about the printer
 * before sending the pages.
 */
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "attendance/attendance.h"
#include "attendance/door_moment.h"
#include "kit/form.h"
#include "kit/window.h"
#include "pages/attendance.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "records/child_names.h"
#include "records/visits_by_child.h"
#include "services/attendance_store.h"
#include "services/question_box.h"
#include "services/services.h"

namespace attendance {

namespace {

// The texts in which the month box and the day box differ; TypedDigits shares the rest of the box
// between them.
struct SheetAsk {
  const char* title;
  const char* label;
  const char* picture;
};

constexpr const char* kSheetKeys = " Enter or F10 prints   Esc leaves ";
constexpr SheetAsk kMonthAsk{" CHILD'S MONTH ", "Month : ", "##/####"};
constexpr SheetAsk kDayAsk{" DAILY SIGN-IN SHEET ", "Day : ", "##/##/####"};

// The digits typed under the picture, none on Esc; they start as `start`.
std::optional<std::string> TypedDigits(services::AppState& state, const SheetAsk& ask,
                                       const std::string& start,
                                       bool (*valid)(std::string_view digits)) {
  kit::WindowSpec layout;
  layout.frame = {23, 10, 58, 14};
  layout.borderStyle = 2;
  layout.title = ask.title;
  layout.footer = kSheetKeys;
  const kit::Window window(state.ui, layout);
  kit::ItemSpec item = kit::PictureItem(ask.label, 12, 2, ask.picture);
  item.eraseOnFirstKey = true;
  // The callers parse the returned digits without a check of their own, so they rely on the form
  // finishing only with a value that `valid` took.
  item.accepts = valid;
  item.refusal = "Not A Real Date";
  kit::FormOptions options;
  options.originCol = layout.frame.left;
  options.originRow = layout.frame.top;
  kit::Form form(state.ui, {item}, options);
  form.setValue(0, start);
  for (;;) {
    const int result = form.run();
    if (result == kit::Escaped) return std::nullopt;
    if (result == kit::Finished) return form.value(0);
  }
}

bool RealMonth(std::string_view digits) {
  if (digits.size() != 6) return false;
  // A month has no day of its own, so day 01 is put in to make a full date for the check: "091996"
  // is tested as "09011996".
  return platform::DigitsDate(std::string(digits.substr(0, 2)) + "01" +
                              std::string(digits.substr(2)))
      .has_value();
}

bool RealDay(std::string_view digits) {
  return platform::DigitsDate(digits).has_value();
}

// The leading zero keeps the digits in their places under the picture: September must start as
// "09", or the year would slide into the month.
std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

void Print(services::AppState& state, const pages::Pages& pages) {
  if (!printing::PrinterReadyCheck(state, false)) return;
  printing::SendPages(state, pages);
}

}  // namespace

void RunAttendanceSheet(services::AppState& state) {
  const records::Moment now = Now(state.clock);
  const services::Answer which =
      services::Ask(state.ui, {" ATTENDANCE SHEET ",
                               {" A child's month, or every child's visits of one day? "},
                               " ~C~hild's month ",
                               " ~D~ay's sheet "});
  if (which == services::Answer::Escaped) return;
  records::AttendanceStore& store = services::AttendanceStoreOf(state);
  if (which == services::Answer::First) {
    if (!services::ChooseChild(state)) return;
    const auto digits = TypedDigits(
        state, kMonthAsk, TwoDigits(now.date.month) + std::to_string(now.date.year), RealMonth);
    if (!digits) return;
    const auto reading = store.read();
    if (!reading) return services::ShowProblem(state.ui, services::BoxLines(reading.message()));
    // ChooseChild leaves its choice in state.currentChild, so the key is taken after it has
    // succeeded.
    const std::string key = records::NameKey(state.currentChild);
    // The six digits split after the second: "091996" gives month 9 and year 1996.
    Print(state, pages::MonthSheet(records::VisitsByChild(reading->visits).of(key), key,
                                   std::stoi(digits->substr(0, 2)), std::stoi(digits->substr(2)),
                                   state.provider));
    return;
  }
  const auto digits = TypedDigits(
      state, kDayAsk,
      TwoDigits(now.date.month) + TwoDigits(now.date.day) + std::to_string(now.date.year), RealDay);
  if (!digits) return;
  const auto day = platform::DigitsDate(*digits);
  // The visits of a later day are among today's recent ones; looking no later than today
  // keeps the day the next index is written for today's.
  const auto recent = store.recent(std::min(*day, now.date));
  if (!recent) return services::ShowProblem(state.ui, services::BoxLines(recent.message()));
  // The sheet is made for the day as typed, even a later one, although the visits were looked up
  // no later than today.
  Print(state, pages::DaySheet(*recent, *day, state.provider));
}

}  // namespace attendance
