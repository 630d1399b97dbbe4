#include "shell/door_program.h"

#include <string>
#include <vector>

#include "attendance/attendance.h"
#include "kit/menu.h"
#include "platform/replace_together.h"
#include "printing/printing.h"
#include "services/clock.h"
#include "services/colours.h"
#include "services/services.h"
#include "shell/commands.h"

namespace shell {

namespace {

// The door's menu, in the menu file's own lines: it does not depend on the user's file.
const std::vector<std::string> kDoorMenuLines = {
    "\\~A~ttendance\"Sign children in and out at the door\"0",
    "~S~ign in / out\"Sign a child in or out now\"601",
    "~W~ho is here\"The children here now, for a fire drill\"602",
    "-",
    "E~x~it   Alt+X\"Leave the door\"9999\"301",
};

// Said instead of opening a command while a change of the data files waits: a rename stopped
// part way may have renamed a child but not yet its visits.
constexpr std::string_view kChangeWaits =
    "A change of the data files is not finished yet: try again in a moment; if this stays, "
    "start brelo4 in the folder once to finish it.";

}  // namespace

ProgramEnd RunDoorProgram(services::AppState& state) {
  services::SetUpColours(state.ui);
  state.currentChild.blank();
  printing::LoadCurrentDriver(state);
  if (const auto read = state.keeper->readStored(state); !read)
    return {1, "BRELO 4 cannot start at the door: " + read.message()};
  services::InstallClock(state);
  services::DrawFrame(state.ui);
  const kit::MenuModel menu = kit::BuildMenu(kDoorMenuLines);
  std::string delivered;
  for (;;) {
    const std::int16_t code = kit::RunMenu(state.ui, menu, delivered, services::kClockFirstCol - 1);
    delivered.clear();
    if (code == kExitCode) break;
    if (code != 601 && code != 602) continue;
    if (platform::ChangeUnderWay(state.dir)) {
      services::ShowProblem(state.ui, services::BoxLines(std::string(kChangeWaits)));
      continue;
    }
    // Children the office added or changed since are at the door too.
    if (const auto read = state.keeper->readStored(state); !read)
      services::ShowProblem(state.ui, services::BoxLines(read.message()));
    if (code == 601) attendance::RunSignInOut(state);
    if (code == 602) attendance::RunWhoIsHere(state);
    services::DrawFrame(state.ui);
    delivered = state.printer.takeDeliveryNote();
  }
  services::LeaveScreen(state.ui);
  return {};
}

}  // namespace shell
