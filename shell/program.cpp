#include "shell/program.h"

#include "kit/menu.h"
#include "printing/printing.h"
#include "shell/clock.h"
#include "shell/colours.h"
#include "shell/commands.h"
#include "shell/data_files.h"
#include "shell/menu_file.h"
#include "shell/shell.h"

namespace shell {

namespace {

void GiveBlankValues(AppState& state) {
  state.currentChild.blank();
  state.notes = records::NotesRecord{};
  state.currentChild.setAge(0);
  state.provider = records::ProviderRecord{};
  state.cancelFlag = 0;
  state.lastStatus = 999;
}

// Exit waits until the children's last change is on disk or the user gives it up. After a
// report or an invoice has reached the printer, the menu's bottom line says where it went
// until the next key.
void RunCommandLoop(AppState& state, const kit::MenuModel& menu) {
  std::string delivered;
  for (;;) {
    const std::int16_t code = kit::RunMenu(state.ui, menu, delivered);
    delivered.clear();
    if (code == kExitCode) {
      if (SettleUnsavedChildren(state, UnsavedMoment::AtExit)) return;
      continue;
    }
    RunCommand(state, code);
    delivered = state.printer.takeDeliveryNote();
  }
}

void ShutDown(AppState& state) {
  state.childFile.closeChecked();
  state.providerFile.close();
  state.errors.check();
  kit::Screen& screen = state.ui.screen();
  screen.fill({1, 1, kit::kColumns, kit::kRows}, ' ', 0x07);
  screen.setCursor(1, 1, kit::CursorShape::Underline);
  state.ui.refresh();
}

std::string NoMenuMessage(const AppState& state) {
  return "BRELO 4 cannot offer its commands: the menu file " + std::string(kMenuFileName) + " in " +
         state.dir.string() + " is missing, unreadable or empty.";
}

}  // namespace

ProgramEnd RunProgram(AppState& state) {
  SetUpColours(state.ui);
  GiveBlankValues(state);
  printing::LoadCurrentDriver(state);
  OpenNotesFile(state);
  OpenChildFile(state);
  OpenProviderFile(state);
  state.formKeys = kit::FormKeys::Standard();
  InstallClock(state);
  state.messageNumber = 0;
  DrawFrame(state.ui.screen());
  const std::optional<kit::MenuModel> menu = LoadMenu(state.dir, state.messageNumber);
  if (!menu || menu->titles.empty()) {
    ShutDown(state);
    return {kNoMenuExitCode, NoMenuMessage(state)};
  }
  RunCommandLoop(state, *menu);
  ShutDown(state);
  return {};
}

}  // namespace shell
