#include <utility>

#include "forms/forms.h"
#include "forms/medical_form.h"
#include "forms/tables.h"
#include "kit/keys.h"
#include "records/age_rule.h"
#include "records/child_record.h"
#include "services/colours.h"
#include "services/services.h"

namespace forms {

namespace {

// The block behind the middle of the form.
constexpr kit::Rect kBackdrop{20, 5, 60, 20};

kit::FormOptions ChildFormOptions(services::AppState& state,
                                  kit::FormOptions::KeyPressed keyPressed) {
  kit::FormOptions options;
  options.statusCol = 13;
  options.statusRow = 25;
  options.helpKey = true;
  options.help = [&ui = state.ui](int helpId) { ShowFieldHelp(ui, helpId); };
  options.keyPressed = std::move(keyPressed);
  return options;
}

}  // namespace

int RunChildForm(services::AppState& state) {
  kit::Ui& ui = state.ui;
  ui.screen().fill(kBackdrop, 219, services::Attr(ui, services::Role::FormBackdrop));

  const FormTable table = ChildFormTable();
  const std::size_t birthDate = RowOf(table, records::child::birthDate.offset);
  const std::size_t age = RowOf(table, records::child::age);
  const auto applyAgeRule = [&](kit::Form& form) {
    form.setValue(
        age, std::to_string(records::AgeFromBirthDate(form.value(birthDate), state.clock.now())));
  };
  kit::Form form(ui, Items(table), ChildFormOptions(state, [&](kit::Form& self, int key) {
                   if (key == kit::key::Tab) applyAgeRule(self);
                 }));
  LoadFields(form, table, state.currentChild.bytes());
  // A Tab in the medical window recomputes the child form's hidden Age field too; the form
  // shows it when it runs again.
  const kit::FormOptions::KeyPressed medicalTab = [&](kit::Form&, int key) {
    if (key == kit::key::Tab) applyAgeRule(form);
  };

  int result = 0;
  std::size_t focus = 0;
  for (;;) {
    applyAgeRule(form);
    result = form.run(focus);
    focus = form.focus();
    if (result == kMedicalResult) {
      RunMedicalForm(state, medicalTab);
      continue;
    }
    // F10 saves as the Save button does: the caller stores the record on every result
    // but Esc, so it must hold what the user sees.
    if (result == kSaveResult || result == kit::Finished) {
      StoreFields(form, table, state.currentChild.bytes());
      break;
    }
    if (result == kit::Escaped) break;
  }
  services::ClearWorkArea(ui);
  return result;
}

std::string RateUnitNote(const records::ChildRecord& child) {
  const std::string unit = child.get(records::child::ratePer);
  if (unit == "HOURLY" || unit == "WEEKLY") return {};
  return "Per is neither HOURLY nor WEEKLY, so an invoice bills 0.00";
}

}  // namespace forms
