// The look every window and data-entry form gets, set once at start-up.
#pragma once

#include "kit/ui.h"

namespace services {

// Shadows of ░ in 0x01; on a colour display upper-case, auto-advancing fields in the
// program's colours, on a monochrome display only the colour groups change.
void SetUpColours(kit::Ui& ui);

}  // namespace services
