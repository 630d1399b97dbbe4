#include "shell/program.h"

#include <string>
#include <utility>

#include "kit/menu.h"
#include "printing/printing.h"
#include "services/clock.h"
#include "services/colours.h"
#include "services/services.h"
#include "shell/commands.h"
#include "shell/menu_file.h"

namespace shell {

namespace {

void GiveBlankValues(services::AppState& state) {
  state.currentChild.blank();
  state.notes = records::NotesRecord{};
  state.currentChild.setAge(0);
  state.provider = records::ProviderRecord{};
}

// Exit waits until the children's last change is on disk or the user gives it up. After a
// command that left a word for the user, or a report or an invoice that reached the
// printer, the menu's bottom line says so until the next key.
void RunCommandLoop(services::AppState& state, const kit::MenuModel& menu) {
  std::string delivered;
  for (;;) {
    const std::int16_t code = kit::RunMenu(state.ui, menu, delivered, services::kClockFirstCol - 1);
    delivered.clear();
    if (code == kExitCode) {
      if (services::SettleUnsavedChildren(state, services::UnsavedMoment::AtExit) !=
          services::Settlement::Kept)
        return;
      continue;
    }
    RunCommand(state, code);
    delivered = std::exchange(state.afterwardsNote, {});
    if (const std::string sent = state.printer.takeDeliveryNote(); !sent.empty())
      delivered += (delivered.empty() ? "" : "; ") + sent;
  }
}

void ShutDown(services::AppState& state) {
  state.keeper->close(state);
  services::LeaveScreen(state.ui);
}

}  // namespace

ProgramEnd RunProgram(services::AppState& state, const platform::FolderReader& reader) {
  services::SetUpColours(state.ui);
  GiveBlankValues(state);
  printing::LoadCurrentDriver(state);
  // Each file missing from this reading is created: a reading that failed would create
  // empty files beside the real ones.
  const platform::Outcome<platform::DosFolderListing> folder =
      platform::DosFolderListing::Read(state.dir, reader);
  if (!folder) throw platform::RunError(platform::err::AccessDenied, "searching the data folder");
  state.keeper->open(state, *folder);
  // The menu is shown before the children are read.
  services::InstallClock(state, [&state] { state.keeper->finishOpening(state); });
  services::DrawFrame(state.ui);
  const platform::Outcome<kit::MenuModel> menu = LoadMenu(*folder);
  if (!menu) {
    state.keeper->finishOpening(state);
    ShutDown(state);
    return {kNoMenuExitCode, menu.message()};
  }
  RunCommandLoop(state, *menu);
  ShutDown(state);
  return {};
}

}  // namespace shell
