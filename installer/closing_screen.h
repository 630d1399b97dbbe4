// The end of a run: what the installation did, the closing line, and the wait for Enter.
#pragma once

#include <optional>

#include "installer/install.h"
#include "kit/ui.h"

namespace installer {

// Replaces the text box's contents with a summary line and one line for every file that
// was not copied, with the reason.
void ShowInstallReport(kit::Ui& ui, const InstallReport& report);

// Fills the field box and writes the closing line: how the installation ended, or, when
// none was tried (Esc, F10), the usual closing line under a note that nothing was done.
void ShowClosingLine(kit::Ui& ui, std::optional<InstallEnd> end);

// Waits for Enter; other characters typed before it are echoed after the closing line.
void WaitForEnter(kit::Ui& ui);

}  // namespace installer
