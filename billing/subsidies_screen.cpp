/*
 * Lists a child's subsidies and lets the office add one. The list is rebuilt from a fresh reading
 * of the ledger on each round, so a subsidy just stored appears when the list comes back. Adding
 * goes in steps: a payer is picked, the fields are typed and checked, and the ledger is changed;
 * leaving either of the first two steps stores nothing. Positions carry meaning here: the first
 * list line is the one that adds, and form values are read by item number.
 */
#include "billing/subsidies_screen.h"

#include <vector>

#include "billing/payer_choice.h"
#include "billing/subsidy_fields.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/pick_list.h"
#include "ledger/billing_setup.h"
#include "services/accounts.h"
#include "services/colours.h"
#include "services/services.h"

namespace billing {

namespace {

// Stands first in the list, where RunSubsidies knows it by index 0; the subsidies follow from
// index 1.
constexpr const char* kAddSubsidy = "(add a subsidy)";
constexpr kit::Rect kFormFrame{12, 8, 68, 17};
constexpr std::string_view kListHint = " Enter adds a subsidy   Esc goes back ";

platform::CalendarDate Today(services::AppState& state) {
  const platform::DateTime now = state.clock.now();
  return {now.year, now.month, now.day};
}

// The payer chosen among the day care's; none when there is none or the list was left.
std::optional<std::string> ChooseFundingPayer(services::AppState& state,
                                              const ledger::BillingSetup& setup) {
  // Without this an empty list would be offered and there would be no name to return.
  if (setup.payers.empty()) {
    state.ui.bell();
    services::ShowProblem(state.ui, services::BoxLines("There is no payer yet. Add one with "
                                                       "\"xfer4 payer add NAME\"."));
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const ledger::Payer& payer : setup.payers) names.push_back(payer.name);
  kit::PickListSpec list;
  list.window.frame = {26, 7, 54, 18};
  list.window.borderStyle = 2;
  list.window.title = " Paid by ";
  list.window.closeMark = true;
  list.itemWidth = 27;
  // The list returns an index even when it was left, so the last key must be looked at before the
  // index is used. It is read at once, before other input can take its place.
  const std::size_t chosen = kit::RunPickList(state.ui, list, names);
  const int key = state.ui.lastKey();
  if (key == kit::key::Esc || key == kit::key::CloseClick) return std::nullopt;
  return names[chosen];
}

// The subsidy typed for `child` paid by `payer`; none after Esc.
std::optional<ledger::Subsidy> TypeSubsidy(services::AppState& state, const std::string& child,
                                           const std::string& payer) {
  // The items are known by place below: 0 amount, 1 per, 2 from, 3 through. Moving one means
  // changing the setValue call and the order in which the values are handed to SubsidyOfFields.
  kit::ItemSpec amount =
      kit::AmountItem("~A~mount", 16, 3, 5, 0, "A week's or an hour's amount, or the percent");
  amount.noMinus = true;
  amount.eraseOnFirstKey = true;
  kit::ItemSpec per = kit::TextItem("~P~er", 16, 4, 8, 0, "week, hour or percent");
  kit::ItemSpec from = kit::PictureItem("~F~rom", 16, 5, "##/##/####", 0, "The first day paid");
  from.eraseOnFirstKey = true;  // today offered, a date typed replaces it whole
  kit::ItemSpec through =
      kit::PictureItem("~T~hrough", 16, 6, "##/##/####", 0, "The last day paid; blank: no end");
  kit::FormOptions options;
  options.originCol = kFormFrame.left;
  options.originRow = kFormFrame.top;
  kit::Form form(state.ui, {amount, per, from, through}, options);
  form.setValue(2, platform::DigitsText(Today(state)));
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t inside = services::Attr(state.ui, services::Role::ProviderInside);
  const std::uint8_t border = services::Attr(state.ui, services::Role::ProviderBorder);
  std::size_t focus = 0;
  // The frame is painted again on each round, while the form outside the loop keeps the typed
  // values, so a refused subsidy can be corrected instead of typed anew.
  for (;;) {
    screen.fill(
        {kFormFrame.left + 1, kFormFrame.top + 1, kFormFrame.right - 1, kFormFrame.bottom - 1}, ' ',
        inside);
    screen.box(kFormFrame, 2, border, " Subsidy of " + child + " ", border);
    screen.write(kFormFrame.left + 4, kFormFrame.top + 2, "Paid by: " + payer, inside);
    screen.write(kFormFrame.left + 2, kFormFrame.bottom - 1, "F10 adds it   Esc leaves", inside);
    const int result = form.run(focus);
    focus = form.focus();
    if (result != kit::Finished) return std::nullopt;
    // The form only collects the text; what makes a valid subsidy is decided by SubsidyOfFields,
    // whose message is shown as it stands.
    auto subsidy =
        SubsidyOfFields(child, payer, {form.value(0), form.value(1), form.value(2), form.value(3)});
    if (subsidy) return std::move(*subsidy);
    state.ui.bell();
    services::ShowProblem(state.ui, services::BoxLines(subsidy.message()));
  }
}

// Returns quietly when the payer list or the form is left. Only a failed change is reported here;
// after a success the caller's list shows the result.
void AddSubsidy(services::AppState& state, const std::string& child,
                const ledger::BillingSetup& setup) {
  const auto payer = ChooseFundingPayer(state, setup);
  if (!payer) return;
  const auto subsidy = TypeSubsidy(state, child, *payer);
  if (!subsidy) return;
  // The subsidy is added to the setup of the ledger handed to the change, not to the `setup`
  // parameter, which was read before the typing began. Using the older one could write back a
  // setup without changes made meanwhile. The inner `setup` hides the parameter for this reason.
  const auto made = services::ChangeKeepingOwed(
      state, [&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
        auto setup = ledger::WithSubsidy(now.setup, *subsidy);
        if (!setup) return setup.failure();
        // Only the setup is filled in; the change carries no ledger entries.
        records::LedgerChange change;
        change.setup = std::move(*setup);
        return change;
      });
  if (!made)
    services::ShowProblem(state.ui, services::BoxLines("The subsidy could not be stored: " +
                                                       made.message() + ". Nothing was changed."));
}

}  // namespace

// Runs until the list is left with Esc or the close mark, or the ledger cannot be read.
void RunSubsidies(services::AppState& state, const std::string& child) {
  for (;;) {
    const auto ledger = state.keeper->ledger(state).read();
    if (!ledger) return services::ShowProblem(state.ui, services::BoxLines(ledger.message()));
    std::vector<std::string> lines{kAddSubsidy};
    // Matched on the exact name, so `child` must be written as the subsidies hold it.
    for (const ledger::Subsidy& subsidy : ledger->setup.subsidies)
      if (subsidy.child == child) lines.push_back(SubsidyText(subsidy));
    services::DrawFrame(state.ui);
    state.ui.screen().write(1 + (kit::kColumns - static_cast<int>(kListHint.size())) / 2, 24,
                            kListHint, services::Attr(state.ui, services::Role::KeyHint));
    kit::PickListSpec list;
    list.window.frame = {6, 5, 74, 20};
    list.window.borderStyle = 2;
    list.window.title = " Subsidies of " + child + " ";
    list.window.closeMark = true;
    list.itemWidth = 67;
    const std::size_t at = kit::RunPickList(state.ui, list, lines);
    const int key = state.ui.lastKey();
    if (key == kit::key::Esc || key == kit::key::CloseClick) return;
    // Choosing a subsidy already listed changes nothing: the loop just reads and draws the list
    // again.
    if (at == 0) AddSubsidy(state, child, ledger->setup);
  }
}

}  // namespace billing
