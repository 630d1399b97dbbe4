/*
 * Gives the account screens their common steps: a ledger known to be started, a choice of account,
 * date fields, and a write of new entries. StartedLedger comes first, and its ledger is what
 * ChooseAccount and EntriesOf work on. AppendEntries takes no ledger from the screen; its callback
 * decides on the one the keeper hands over. An empty optional means that the user was shown a
 * message or left the list, so a caller can simply return.
 */
#include "billing/account_choice.h"

#include "kit/keys.h"
#include "kit/pick_list.h"
#include "records/child_names.h"
#include "services/accounts.h"
#include "services/services.h"

namespace billing {

namespace {

constexpr std::string_view kNotStarted =
    "The family accounts are not started yet. They are started once, with: xfer4 accounts "
    "start MM/DD/YYYY";
constexpr std::string_view kFamilyMark = "  (family)";

kit::PickListSpec AccountList(std::string title) {
  kit::PickListSpec list;
  list.window.frame = {22, 3, 59, 23};
  list.window.borderStyle = 2;
  list.window.title = std::move(title);
  list.window.closeMark = true;
  list.itemWidth = 34;
  return list;
}

}  // namespace

std::optional<ledger::Ledger> StartedLedger(services::AppState& state) {
  auto ledger = state.keeper->readLedger(state);
  if (!ledger) {
    services::ShowProblem(state.ui, services::BoxLines(ledger.message()));
    return std::nullopt;
  }
  if (!ledger->started()) {
    services::ShowProblem(state.ui, services::BoxLines(std::string(kNotStarted)));
    return std::nullopt;
  }
  return std::move(*ledger);
}

std::optional<ChosenAccount> ChooseAccount(services::AppState& state, const ledger::Ledger& ledger,
                                           std::string title) {
  std::vector<std::string> items;
  // Filled in step with the items, one for one, because the index the list returns is used on this
  // vector.
  std::vector<ChosenAccount> accounts;
  for (const ledger::Family& family : ledger.families) {
    items.push_back(family.name + std::string(kFamilyMark));
    accounts.push_back({family.name, {}});
  }
  for (std::uint32_t node = 1; node <= state.roster.count(); ++node) {
    const std::string child = records::NameKey(state.roster.at(node));
    // A child in no family gives null, and the child's own name is then the account: ANNA of the
    // family LEE gives LEE and ANNA, without a family ANNA and ANNA.
    const ledger::Family* family = ledger::FamilyOf(ledger.families, child);
    items.push_back(Column(child, 25) + (family ? " " + family->name : ""));
    accounts.push_back({family ? family->name : child, child});
  }
  if (items.empty()) {
    services::ShowMessage(state.ui, 1);
    return std::nullopt;
  }
  const std::size_t chosen = kit::RunPickList(state.ui, AccountList(std::move(title)), items);
  // The index alone does not tell a choice from leaving the list, so the key is looked at before
  // the index is used.
  const int last = state.ui.lastKey();
  if (last == kit::key::Esc || last == kit::key::CloseClick) return std::nullopt;
  return accounts[chosen];
}

std::vector<ledger::Entry> EntriesOf(const ledger::Ledger& ledger, std::string_view account) {
  auto found = ledger::AccountNamed(ledger, account);
  return found ? found->entries : std::vector<ledger::Entry>{};
}

std::string UsDate(const platform::CalendarDate& date) {
  const std::string digits = platform::DigitsText(date);
  return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4);
}

kit::ItemSpec DateItem(std::string label, int col, int row) {
  kit::ItemSpec item = kit::PictureItem(std::move(label), col, row, kDatePicture);
  item.accepts = [](std::string_view digits) { return platform::DigitsDate(digits).has_value(); };
  item.refusal = "A real date such as 03/22/1996";
  item.eraseOnFirstKey = true;
  return item;
}

platform::CalendarDate Today(const services::AppState& state) {
  const platform::DateTime now = state.clock.now();
  return {now.year, now.month, now.day};
}

std::optional<std::vector<ledger::Entry>> AppendEntries(services::AppState& state,
                                                        const std::string& account,
                                                        const EntriesDecision& decide) {
  auto made = state.keeper->changeAccounts(
      state, [&](const ledger::Ledger& now) -> platform::Outcome<services::RosterAccountsChange> {
        auto entries = decide(now);
        // A refusal ends the change here, before any entry is marked or any balance worked out.
        if (!entries) return entries.failure();
        services::RosterAccountsChange change;
        change.entries = std::move(*entries);
        for (ledger::Entry& entry : change.entries) services::MarkMade(state, entry);
        // What is owed is worked out on the ledger with the new entries in it; on the ledger as
        // handed over it would be one change behind.
        const ledger::Ledger after = services::WithEntries(now, change.entries);
        change.owed = services::OwedParts(after, account);
        return change;
      });
  if (!made) {
    services::ShowProblem(state.ui, services::BoxLines(made.message()));
    return std::nullopt;
  }
  return std::move(*made);
}

std::string Column(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string AmountColumn(ledger::Money amount, std::size_t width) {
  const std::string text = ledger::AmountText(amount);
  // An amount too long is left whole, as a cut one would read as another amount; the test also
  // keeps the unsigned subtraction from wrapping.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace billing
