// brelo4 at the door ("brelo4 --attendance"): the attendance commands only, beside the
// office copy in the same folder. It reads the child file and the day care's record and
// appends to the attendance file; it writes no other file.
#pragma once

#include "services/app_state.h"
#include "shell/program.h"

namespace shell {

// The run from the first frame to the exit command; a child file that cannot be read ends
// it with its message.
ProgramEnd RunDoorProgram(services::AppState& state);

}  // namespace shell
