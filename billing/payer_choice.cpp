/*
 * Lets the user pick whose account a screen works on, once the accounts are known to be usable.
 * StartedLedger reads the ledger and either hands it over or shows a box and returns nothing.
 * ChoosePayer takes that ledger, builds one list from it and the roster, and turns the picked row
 * back into an account.
 */
#include "billing/payer_choice.h"

#include <vector>

#include "kit/keys.h"
#include "kit/pick_list.h"
#include "records/child_names.h"
#include "services/services.h"

namespace billing {

namespace {

constexpr const char* kNotStarted =
    "The family accounts are not started yet. Start them with \"xfer4 accounts start "
    "MM/DD/YYYY\"; each child's Balance Owed then opens its account.";

}  // namespace

std::optional<ledger::Ledger> StartedLedger(services::AppState& state) {
  auto ledger = state.keeper->ledger(state).read();
  if (!ledger) {
    services::ShowProblem(state.ui, services::BoxLines(ledger.message()));
    return std::nullopt;
  }
  if (!ledger->started()) {
    services::ShowProblem(state.ui, services::BoxLines(kNotStarted));
    return std::nullopt;
  }
  return std::move(*ledger);
}

std::optional<Payer> ChoosePayer(services::AppState& state, const ledger::Ledger& ledger,
                                 const std::string& title) {
  std::vector<Payer> payers;
  for (const ledger::Family& family : ledger.families)
    payers.push_back({family.name, family.name, {}});
  // A payer of some children's tuition (a county) is an account of its own.
  for (const ledger::Payer& payer : ledger.setup.payers)
    payers.push_back({payer.name, payer.name, {}});
  // The walk through the roster leaves its last child current, as every walk does.
  for (std::uint32_t i = 1; i <= state.roster.count(); ++i) {
    state.roster.goTo(i);
    state.roster.fetchCurrent(state.currentChild);
    const std::string child = records::NameKey(state.currentChild);
    const ledger::Family* family = ledger::FamilyOf(ledger.families, child);
    // A child in no family stands for an account of the same name, and the list then shows the
    // name without brackets.
    payers.push_back(
        {family ? child + " (" + family->name + ")" : child, family ? family->name : child, child});
  }
  if (payers.empty()) return std::nullopt;
  std::vector<std::string> lines;
  // Row n of the list is payers[n], so nothing may be sorted or dropped between here and the
  // lookup at the end.
  for (const Payer& payer : payers) lines.push_back(payer.shown);
  kit::PickListSpec list;
  list.window.frame = {20, 4, 60, 22};
  list.window.borderStyle = 2;
  list.window.title = title;
  list.window.closeMark = true;
  list.itemWidth = 39;
  const std::size_t chosen = kit::RunPickList(state.ui, list, lines);
  const int key = state.ui.lastKey();
  // The key that ended the list decides whether `chosen` counts, so it is tested before the index
  // is used.
  if (key == kit::key::Esc || key == kit::key::CloseClick) return std::nullopt;
  return payers[chosen];
}

std::string DateShown(const platform::CalendarDate& date) {
  const std::string digits = platform::DigitsText(date);  // MMDDYYYY
  return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4);
}

}  // namespace billing
