/*
 * Runs the Billing settings box over the stored ledger. The settings are read once to fill the
 * form; then the loop draws the box, runs the form and, after F10, turns the fields into settings
 * and stores them. A refused value or a failed store shows a box and goes round again with the
 * typed values still in the form. The loop ends when the settings are stored or the form is left
 * any other way than by F10.
 */
#include "forms/billing_settings_fields.h"
#include "forms/forms.h"
#include "records/ledger_store.h"
#include "services/accounts.h"
#include "services/colours.h"
#include "services/services.h"

namespace forms {

namespace {

constexpr kit::Rect kFrame{12, 6, 68, 17};
constexpr std::string_view kKeyHint = "F1 help   F10 stores   Esc leaves";

}  // namespace

void RunBillingSettings(services::AppState& state) {
  auto ledger = state.keeper->ledger(state).read();
  if (!ledger) return services::ShowProblem(state.ui, services::BoxLines(ledger.message()));
  kit::Screen& screen = state.ui.screen();
  const std::uint8_t inside = services::Attr(state.ui, services::Role::ProviderInside);
  const std::uint8_t border = services::Attr(state.ui, services::Role::ProviderBorder);
  kit::FormOptions options;
  options.originCol = kFrame.left;
  options.originRow = kFrame.top;
  options.helpKey = true;
  options.help = [&ui = state.ui](int helpId) { ShowFieldHelp(ui, helpId); };
  kit::Form form(state.ui, BillingSettingsItems(), options);
  const std::vector<std::string> shown = SettingsFields(ledger->setup.settings);
  // SettingsFields and BillingSettingsItems share one order, so position k means the same field in
  // both.
  for (std::size_t k = 0; k < shown.size(); ++k) form.setValue(k, shown[k]);
  std::size_t focus = 0;
  for (;;) {
    // Drawn again on each turn, as the problem box of the turn before was shown over it.
    screen.fill({kFrame.left + 1, kFrame.top + 1, kFrame.right - 1, kFrame.bottom - 1}, ' ',
                inside);
    screen.box(kFrame, 2, border, " BILLING SETTINGS ", border);
    screen.write(kFrame.left + (kFrame.width() - static_cast<int>(kKeyHint.size())) / 2,
                 kFrame.bottom - 1, kKeyHint, inside);
    const int result = form.run(focus);
    // Kept so that the form comes back on the field where the user ended it.
    focus = form.focus();
    if (result != kit::Finished) return;
    std::vector<std::string> fields;
    for (std::size_t k = 0; k < form.size(); ++k) fields.push_back(form.value(k));
    const auto settings = SettingsOfFields(fields);
    if (!settings) {
      state.ui.bell();
      services::ShowProblem(state.ui, services::BoxLines(settings.message()));
      continue;
    }
    const auto made = services::ChangeKeepingOwed(
        state, [&](const ledger::Ledger& now) -> platform::Outcome<records::LedgerChange> {
          records::LedgerChange change;
          // The setup is taken from the ledger handed in here, not from the one read when the form
          // opened, so that only the settings are replaced and the rest of the setup stays as it
          // is now.
          change.setup = now.setup;
          change.setup->settings = *settings;
          return change;
        });
    if (!made) {
      services::ShowProblem(
          state.ui, services::BoxLines("The settings could not be stored: " + made.message() +
                                       ". Nothing was changed."));
      continue;
    }
    state.afterwardsNote = "Billing settings stored";
    return;
  }
}

}  // namespace forms
