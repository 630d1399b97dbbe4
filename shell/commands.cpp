#include "shell/commands.h"

#include "attendance/attendance.h"
#include "billing/billing.h"
#include "forms/forms.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "printing/printing.h"
#include "records/child_names.h"
#include "services/child_names.h"
#include "services/clock.h"
#include "services/services.h"
#include "shell/about.h"

namespace shell {

namespace {

void About(services::AppState& state) {
  // The title screen has no clock: the clock returns with the frame.
  state.ui.setIdleHook(nullptr);
  ShowAbout(state.ui);
  services::InstallClock(state);
}

void NoCommand(services::AppState&) {}

// Runs the child form until it is left with Esc (false) or stored under a name the user
// accepts: a name already held elsewhere is asked about, and going back shows the form again
// with what was typed. `previous` is the child before an edit, null for a new one.
bool FormUntilNameAccepted(services::AppState& state, const records::ChildRecord* previous) {
  for (;;) {
    if (forms::RunChildForm(state) == kit::Escaped) return false;
    if (previous != nullptr && records::NameKey(*previous) == records::NameKey(state.currentChild))
      return true;
    if (services::AskAboutTakenName(state, previous) == services::NameChoice::Store) return true;
  }
}

void EditChild(services::AppState& state) {
  if (!services::ChooseChild(state)) return;
  const records::ChildRecord previous = state.currentChild;
  if (!FormUntilNameAccepted(state, &previous)) return;
  state.keeper->storeEdited(state, previous);
  state.afterwardsNote = forms::RateUnitNote(state.currentChild);
}

void AddChild(services::AppState& state) {
  state.currentChild = records::ChildRecord::NewChild();
  if (!FormUntilNameAccepted(state, nullptr)) return;
  state.keeper->storeAdded(state);
  state.afterwardsNote = forms::RateUnitNote(state.currentChild);
}

// F9 on the list prints the chosen child's last invoice again instead; a single child is
// taken without the list, so only a key pressed on a list counts.
void PaymentHistory(services::AppState& state) {
  if (!services::ChooseChild(state, kit::key::F9)) return;
  if (state.roster.count() > 1 && state.ui.lastKey() == kit::key::F9)
    billing::PrintLastInvoice(state);
  else
    printing::PrintPaymentHistory(state);
}

void ReprintInvoice(services::AppState& state) {
  if (services::ChooseChild(state)) billing::PrintLastInvoice(state);
}

void InformationSheet(services::AppState& state) {
  if (services::ChooseChild(state)) printing::PrintInformationSheet(state);
}

constexpr Command kCommands[] = {
    {100, About, Afterwards::DrawFrame, false},
    {101, NoCommand, Afterwards::ClearWorkArea, false},
    {102, printing::ChoosePrinterDriver, Afterwards::ClearWorkArea, false},
    {301, EditChild, Afterwards::Nothing, true},
    {302, forms::RunProviderForm, Afterwards::ClearWorkArea, false},
    {304, AddChild, Afterwards::Nothing, true},
    {307, forms::RunNotesForm, Afterwards::ClearWorkArea, false},
    {501, printing::PrintChildList, Afterwards::Nothing, false},
    {502, billing::RunInvoice, Afterwards::DrawFrame, true},
    {503, PaymentHistory, Afterwards::Nothing, false},
    {504, InformationSheet, Afterwards::Nothing, false},
    {505, ReprintInvoice, Afterwards::Nothing, false},
    {601, attendance::RunSignInOut, Afterwards::DrawFrame, false},
    {602, attendance::RunWhoIsHere, Afterwards::DrawFrame, false},
    {603, attendance::RunAttendanceSheet, Afterwards::DrawFrame, false},
    {604, attendance::RunCorrectVisit, Afterwards::DrawFrame, false},
    {701, billing::RunReceivePayment, Afterwards::DrawFrame, true},
    {702, billing::RunAccount, Afterwards::DrawFrame, true},
    {703, billing::RunBillRun, Afterwards::DrawFrame, true},
    {704, forms::RunFamilies, Afterwards::DrawFrame, true},
    {705, printing::RunAgeingReport, Afterwards::DrawFrame, false},
    {706, forms::RunBillingSettings, Afterwards::DrawFrame, false},
};

void Finish(services::AppState& state, Afterwards afterwards) {
  switch (afterwards) {
    case Afterwards::Nothing:
      break;
    case Afterwards::DrawFrame:
      services::DrawFrame(state.ui);
      break;
    case Afterwards::ClearWorkArea:
      services::ClearWorkArea(state.ui);
      break;
  }
}

}  // namespace

std::span<const Command> CommandTable() {
  return kCommands;
}

void RunCommand(services::AppState& state, std::int16_t code) {
  for (const Command& command : CommandTable()) {
    if (command.code != code) continue;
    // A change the child file could not take is saved or given up before the next one.
    if (command.changesChildren &&
        services::SettleUnsavedChildren(state, services::UnsavedMoment::BeforeChange) ==
            services::Settlement::Kept)
      return;
    // What other workstations stored since the last command is read in first.
    if (const auto fresh = state.keeper->refresh(state); !fresh) {
      services::ShowProblem(state.ui, services::BoxLines(fresh.message()));
      Finish(state, command.afterwards);
      return;
    }
    command.run(state);
    Finish(state, command.afterwards);
    return;
  }
}

}  // namespace shell
