// The shell's operations that the commands share: numbered messages, the frame, the child
// picker and the child file's rewrite.
#pragma once

#include <string>
#include <vector>

#include "shell/app_state.h"

namespace shell {

// Shows the box of state.messageNumber (1 or 5) with AlertBeep; sets messageNumber to 0
// (and cancelFlag to 1 for message 1). Shows nothing for 0.
void ShowMessage(AppState& state);
// Two tones; on a terminal, the bell.
void AlertBeep(kit::Ui& ui);
// A message box of the program's own (failures reported to the user): title " ERROR ".
void ShowProblem(kit::Ui& ui, const std::vector<std::string>& lines);

void DrawFrame(kit::Screen& screen);
void ClearWorkArea(kit::Screen& screen);

// The picker: leaves the chosen child in currentChild and makes its node current, or sets
// cancelFlag.
void ChooseChild(AppState& state);
// Rewrites the child file from the roster; tells the user in a box when it failed.
void SaveRoster(AppState& state);

}  // namespace shell
