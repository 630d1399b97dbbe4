// Reports, Ageing: every account that owes or holds a credit, by the age of the charges not
// paid yet as of today, and the totals at the foot; F9 prints it.
#include "billing/account_choice.h"
#include "billing/accounts_screens.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "ledger/ageing.h"
#include "pages/ageing_page.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "services/colours.h"

namespace billing {

namespace {

constexpr std::string_view kKeyHint = " F9 prints the ageing   Esc leaves ";
constexpr std::string_view kNothingOwed = "No account owes anything or holds a credit.";

std::vector<pages::AgeingRow> AgeingRows(const ledger::Ledger& ledger,
                                         const platform::CalendarDate& asOf) {
  std::vector<pages::AgeingRow> rows;
  for (const ledger::Account& account : ledger::AccountsOf(ledger)) {
    const ledger::Ageing ageing = ledger::AgeingOf(account.entries, asOf);
    // A Money made without a value is zero. The parts are compared one by one and not as a sum, in
    // which a charge and a credit could cancel out and hide the account.
    const ledger::Money none;
    if (ageing.current == none && ageing.days31to60 == none && ageing.days61to90 == none &&
        ageing.over90 == none && ageing.credit == none)
      continue;
    rows.push_back({account.name, ageing});
  }
  return rows;
}

}  // namespace

void RunAgeing(services::AppState& state) {
  const auto ledger = StartedLedger(state);
  if (!ledger) return;
  const platform::CalendarDate today = Today(state);
  const std::vector<pages::AgeingRow> rows = AgeingRows(*ledger, today);
  std::vector<std::string> lines;
  // Summed over the rows listed only; the accounts left out have zero in every part, so the total
  // is the same as over all of them.
  ledger::Ageing total;
  for (const pages::AgeingRow& row : rows) {
    lines.push_back(pages::AgeingColumns(row.account, row.ageing));
    total += row.ageing;
  }
  // Stands in for the rows when there are none; the rule and a total of zeros still follow it.
  if (lines.empty()) lines.push_back(std::string(kNothingOwed));
  // As wide as the list's items, 76; the two must change together.
  lines.push_back(std::string(76, '-'));
  lines.push_back(pages::AgeingColumns("TOTAL", total));

  kit::Screen& screen = state.ui.screen();
  const std::uint8_t hint = services::Attr(state.ui, services::Role::KeyHint);
  screen.fill({1, 2, kit::kColumns, 3}, ' ', services::Attr(state.ui, services::Role::WorkArea));
  screen.write(3, 3, pages::AgeingHeading(), hint);
  screen.write(1 + (kit::kColumns - static_cast<int>(kKeyHint.size())) / 2, 24, kKeyHint, hint);
  kit::PickListSpec list;
  list.window.frame = {1, 4, 80, 23};
  list.window.borderStyle = 2;
  list.window.title = " Ageing as of " + UsDate(today) + " ";
  list.window.closeMark = true;
  list.window.shadow = false;
  list.itemWidth = 76;
  list.alsoEndsOn = kit::key::F9;
  // The rows and the date are worked out once, before the loop, so each print matches the list on
  // the screen. A printer that is not ready leads back to the list, and any key but F9 leaves.
  for (;;) {
    kit::RunPickList(state.ui, list, lines);
    if (state.ui.lastKey() != kit::key::F9) return;
    if (!printing::PrinterReadyCheck(state, false)) continue;
    printing::SendPages(state, pages::AgeingReport(state.provider, rows, today));
  }
}

}  // namespace billing
