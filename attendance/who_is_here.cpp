/*
 * Lists the children who are here now and prints that list on request. Each pass of the loop reads
 * the clock and the store afresh, keeps the visits that count, makes a line of each and waits in
 * the pick list. F9 prints the same visits just shown and starts another pass; any other last key
 * ends the screen, as does a failed read.
 */
#include <algorithm>

#include "attendance/attendance.h"
#include "attendance/door_lines.h"
#include "attendance/door_moment.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "pages/attendance.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "services/attendance_store.h"
#include "services/services.h"

namespace attendance {

namespace {

constexpr std::string_view kHeading = "Child                      In               Brought by";
constexpr std::string_view kKeyHint = " F9 prints the list   Esc leaves ";

// "Amy Smith   08:05           Jane Smith"; a child here since an earlier day shows the date.
std::string HereLine(const records::Visit& v, const platform::CalendarDate& today) {
  std::string in = records::TimeText(v.in.minute);
  // A time such as 08:05, a blank and a ten-character ISO date come to 16, the width of this
  // column.
  if (v.in.date != today) in += " " + platform::IsoText(v.in.date);
  // 25 + 2 starts the time at offset 27 and 16 + 1 more starts the name at 44, under the titles in
  // kHeading.
  return Padded(v.childName, 25) + "  " + Padded(in, 16) + " " + v.broughtBy +
         (v.notOnList ? " *" : "");
}

std::string CountText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " child here" : " children here");
}

void PrintWhoIsHere(services::AppState& state, const std::vector<records::Visit>& here,
                    const records::Moment& now) {
  if (!printing::PrinterReadyCheck(state, false)) return;
  printing::SendPages(state, pages::WhoIsHere(here, state.provider, now));
}

}  // namespace

void RunWhoIsHere(services::AppState& state) {
  records::AttendanceStore& store = services::AttendanceStoreOf(state);
  for (;;) {
    // Taken once a pass, so the list and its printout share one moment even across midnight.
    const records::Moment now = Now(state.clock);
    const auto recent = store.recent(now.date);
    if (!recent) return services::ShowProblem(state.ui, services::BoxLines(recent.message()));
    std::vector<records::Visit> here;
    std::copy_if(recent->begin(), recent->end(), std::back_inserter(here),
                 [](const records::Visit& v) { return v.here() && !v.voided; });
    std::vector<std::string> lines;
    for (const records::Visit& v : here) lines.push_back(HereLine(v, now.date));

    DrawDoorHeading(state, kHeading, kKeyHint);
    kit::RunPickList(
        state.ui,
        DoorList(state.ui, " Who is here: " + CountText(lines.size()) + " ", kit::key::F9), lines);
    if (state.ui.lastKey() != kit::key::F9) return;
    PrintWhoIsHere(state, here, now);
  }
}

}  // namespace attendance
