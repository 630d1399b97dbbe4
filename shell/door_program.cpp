#include "shell/door_program.h"

#include <string>
#include <vector>

#include "attendance/attendance.h"
#include "kit/menu.h"
#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "printing/printing.h"
#include "records/data_files.h"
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

// The whole file's bytes, none when it is not there.
platform::Outcome<std::optional<std::string>> FileBytes(const platform::DosFolderListing& folder,
                                                        const char* name) {
  const auto path = folder.find(name);
  if (!path) return std::optional<std::string>();
  platform::OpenedFile opened = platform::OpenPlainFile(*path);
  if (opened.state != platform::OpenedFile::Opened)
    return platform::Failure{path->filename().string() + " " + opened.problem()};
  std::string bytes;
  if (const int error = platform::ReadToEnd(opened.fd, bytes); error != 0)
    return platform::Failure{path->filename().string() + " cannot be read"};
  return std::optional<std::string>(std::move(bytes));
}

// The children and the day care's record as the office last saved them: the office copy
// replaces the child file whole, so each reading sees one saved state.
platform::Outcome<> ReadOfficeRecords(services::AppState& state) {
  const auto folder = platform::DosFolderListing::Read(state.dir);
  if (!folder) return folder.failure();
  const auto children = FileBytes(*folder, records::kChildFileProbe);
  if (!children) return children.failure();
  records::Roster roster;
  if (*children) {
    const std::string& bytes = **children;
    if (bytes.size() % records::kChildRecordSize != 0)
      return platform::Failure{"the child file ends in a partial record"};
    for (std::size_t at = 0; at < bytes.size(); at += records::kChildRecordSize) {
      records::ChildRecord child(records::ChildRecord::Unfilled{});
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), records::kChildRecordSize,
                  child.bytes().begin());
      roster.addRecord(child);
    }
    roster.sort(records::Roster::kNameKey, true);
  }
  state.roster = std::move(roster);
  const auto provider = FileBytes(*folder, records::kProviderFileName);
  if (provider && *provider && (*provider)->size() >= records::ProviderRecord::kSize) {
    const std::string& bytes = **provider;
    std::copy_n(bytes.end() - static_cast<std::ptrdiff_t>(records::ProviderRecord::kSize),
                records::ProviderRecord::kSize, state.provider.bytes().begin());
  }
  return {};
}

void LeaveScreen(services::AppState& state) {
  kit::Screen& screen = state.ui.screen();
  screen.fill({1, 1, kit::kColumns, kit::kRows}, ' ',
              services::Attr(state.ui, services::Role::LeftAtExit));
  screen.setCursor(1, 1, kit::CursorShape::Underline);
  state.ui.refresh();
}

}  // namespace

ProgramEnd RunDoorProgram(services::AppState& state) {
  services::SetUpColours(state.ui);
  state.currentChild.blank();
  printing::LoadCurrentDriver(state);
  if (const auto read = ReadOfficeRecords(state); !read)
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
    // Children the office added or changed since are at the door too.
    if (const auto read = ReadOfficeRecords(state); !read)
      services::ShowProblem(state.ui, services::BoxLines(read.message()));
    if (code == 601) attendance::RunSignInOut(state);
    if (code == 602) attendance::RunWhoIsHere(state);
    services::DrawFrame(state.ui);
    delivered = state.printer.takeDeliveryNote();
  }
  LeaveScreen(state);
  return {};
}

}  // namespace shell
