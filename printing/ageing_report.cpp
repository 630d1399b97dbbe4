/*
 * Shows the ageing of the family accounts in a list and prints it when F9 is pressed. The ledger
 * is read and aged once, before the list opens. The lines on the screen and the printed pages both
 * come from those rows and that date, so they agree however long the list stays open.
 */
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "ledger/ageing.h"
#include "pages/account_pages.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "services/colours.h"
#include "services/services.h"

namespace printing {

namespace {

constexpr std::string_view kKeyHint = " F9 prints the ageing   Esc leaves ";
constexpr const char* kNotStarted =
    "The family accounts are not started yet. Start them with \"xfer4 accounts start "
    "MM/DD/YYYY\"; each child's Balance Owed then opens its account.";

void DrawHeading(services::AppState& state) {
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t hint = services::Attr(state.ui, services::Role::KeyHint);
  screen.fill({1, 2, kit::kColumns, 3}, ' ', services::Attr(state.ui, services::Role::WorkArea));
  screen.write(3, 3, pages::kAgeingHeading, hint);
  // Centres the hint: its 35 characters on 80 columns start at 1 + 45 / 2 = 23.
  screen.write(1 + (kit::kColumns - static_cast<int>(kKeyHint.size())) / 2, 24, kKeyHint, hint);
}

kit::PickListSpec AgeingList(const platform::CalendarDate& asOf) {
  kit::PickListSpec list;
  list.window.frame = {2, 4, 79, 23};
  list.window.borderStyle = 2;
  const std::string digits = platform::DigitsText(asOf);  // MMDDYYYY
  // Puts slashes between the digits: 03092024 is shown as 03/09/2024.
  list.window.title = " Ageing of accounts as of " + digits.substr(0, 2) + "/" +
                      digits.substr(2, 2) + "/" + digits.substr(4) + " ";
  list.window.closeMark = true;
  list.window.shadow = false;
  list.itemWidth = 76;
  // Without this F9 would not end the list, and the loop in RunAgeingReport could not see it as
  // the last key.
  list.alsoEndsOn = kit::key::F9;
  return list;
}

}  // namespace

void RunAgeingReport(services::AppState& state) {
  const auto ledger = state.keeper->ledger(state).read();
  if (!ledger) return services::ShowProblem(state.ui, services::BoxLines(ledger.message()));
  if (!ledger->started()) return services::ShowProblem(state.ui, services::BoxLines(kNotStarted));
  const platform::DateTime now = state.clock.now();
  const platform::CalendarDate today{now.year, now.month, now.day};
  const auto rows = ledger::AgeingOfAccounts(*ledger, today);
  std::vector<std::string> lines;
  ledger::Ageing total;
  for (const ledger::AccountAgeing& row : rows) {
    lines.push_back(pages::AgeingLine(row.account, row.ageing));
    total += row.ageing;
  }
  lines.push_back(pages::AgeingLine("Total", total));
  // A finished printout and a printer check the user gave up both come back to the list; ending it
  // with another key than F9 leaves.
  for (;;) {
    DrawHeading(state);
    kit::RunPickList(state.ui, AgeingList(today), lines);
    if (state.ui.lastKey() != kit::key::F9) return;
    if (!PrinterReadyCheck(state, false)) continue;
    // The check above has begun the job that SendPages fills and ends.
    SendPages(state, {pages::AgeingReport(state.provider, rows, today)});
  }
}

}  // namespace printing
