#include "shell/commands.h"

#include <array>

#include "billing/billing.h"
#include "forms/forms.h"
#include "printing/printing.h"
#include "shell/about.h"
#include "shell/clock.h"
#include "shell/shell.h"

namespace shell {

namespace {

constexpr std::uint8_t kEscaped = kit::Escaped;

// What the loop does once a command has returned.
enum class Afterwards {
  Nothing,
  DrawFrame,
  ClearWorkArea,
  ClearCancelFlag,
  DrawFrameAndClearCancelFlag
};

void About(AppState& state) {
  // The title screen has no clock: the clock returns with the frame.
  state.ui.setIdleHook(nullptr);
  ShowAbout(state.ui);
  InstallClock(state);
}

void NoCommand(AppState&) {}

void EditChild(AppState& state) {
  ChooseChild(state);
  if (state.cancelFlag != 0) return;
  forms::RunChildForm(state);
  if (state.formResult == kEscaped || state.cancelFlag != 0) return;
  state.lastStatus = state.roster.replaceRecord(state.roster.currentNode(), state.currentChild);
  if (state.lastStatus == 0) SaveRoster(state);
}

void AddChild(AppState& state) {
  state.currentChild = records::ChildRecord::NewChild();
  forms::RunChildForm(state);
  if (state.formResult == kEscaped || state.cancelFlag != 0) return;
  state.lastStatus = state.roster.addRecord(state.currentChild);
  state.roster.sort(records::Roster::kNameKey, true);
  SaveRoster(state);
}

void PaymentHistory(AppState& state) {
  ChooseChild(state);
  if (state.cancelFlag == 0) printing::PrintPaymentHistory(state);
}

void InformationSheet(AppState& state) {
  ChooseChild(state);
  if (state.cancelFlag == 0) printing::PrintInformationSheet(state);
}

struct Command {
  std::int16_t code;
  void (*run)(AppState&);
  Afterwards afterwards;
  bool changesChildren;  // ends by rewriting the child file
};

constexpr std::array<Command, 11> kCommands{{
    {100, About, Afterwards::DrawFrame, false},
    {101, NoCommand, Afterwards::ClearWorkArea, false},
    {102, printing::ChoosePrinterDriver, Afterwards::ClearWorkArea, false},
    {301, EditChild, Afterwards::ClearCancelFlag, true},
    {302, forms::RunProviderForm, Afterwards::ClearWorkArea, false},
    {304, AddChild, Afterwards::ClearCancelFlag, true},
    {307, forms::RunNotesForm, Afterwards::ClearWorkArea, false},
    {501, printing::PrintChildList, Afterwards::Nothing, false},
    {502, billing::RunInvoice, Afterwards::DrawFrameAndClearCancelFlag, true},
    {503, PaymentHistory, Afterwards::ClearCancelFlag, false},
    {504, InformationSheet, Afterwards::ClearCancelFlag, false},
}};

void Finish(AppState& state, Afterwards afterwards) {
  switch (afterwards) {
    case Afterwards::Nothing:
      break;
    case Afterwards::DrawFrame:
      DrawFrame(state.ui.screen());
      break;
    case Afterwards::ClearWorkArea:
      ClearWorkArea(state.ui.screen());
      break;
    case Afterwards::ClearCancelFlag:
      state.cancelFlag = 0;
      break;
    case Afterwards::DrawFrameAndClearCancelFlag:
      DrawFrame(state.ui.screen());
      state.cancelFlag = 0;
      break;
  }
}

}  // namespace

void RunCommand(AppState& state, std::int16_t code) {
  for (const Command& command : kCommands) {
    if (command.code != code) continue;
    // A change the child file could not take is saved or given up before the next one.
    if (command.changesChildren && !SettleUnsavedChildren(state, UnsavedMoment::BeforeChange))
      return;
    command.run(state);
    Finish(state, command.afterwards);
    return;
  }
}

}  // namespace shell
