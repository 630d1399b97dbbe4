// The whole run behind a backend: start-up, the command loop and shutdown.
#pragma once

#include <string>

#include "platform/dos_name.h"
#include "services/app_state.h"

namespace shell {

// How the run ended: exit code 0 after the exit command; otherwise a message for the
// user, to be printed once the terminal is given back.
struct ProgramEnd {
  int exitCode = 0;
  std::string message;
};

inline constexpr int kNoMenuExitCode = 2;

// A file error ends the run with platform::RunError, a data folder that cannot be read
// too: nothing is created in it then. `reader` lists the folder (a test makes it fail).
ProgramEnd RunProgram(services::AppState& state,
                      const platform::FolderReader& reader = platform::ReadFolderNames);

}  // namespace shell
