// The end of a run: what the installation did, the closing line, and the wait for Enter.
#pragma once

#include "installer/install.h"
#include "kit/ui.h"

namespace installer {

// Replaces the text box's contents with a summary line and one line for every file that
// was not copied, with the reason.
void ShowInstallReport(kit::Ui& ui, const InstallReport& report);

// Fills the field box and writes the closing line: how the installation ended. A run left
// with Esc or F10 installed nothing and says so.
void ShowClosingLine(kit::Ui& ui, InstallEnd end);

// Waits for Enter; other characters typed before it are echoed after the closing line.
void WaitForEnter(kit::Ui& ui);

}  // namespace installer
