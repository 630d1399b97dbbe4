// Billing one child for one period (menu code 502).
#pragma once

#include "shell/app_state.h"

namespace billing {

void RunInvoice(shell::AppState& state);

}  // namespace billing
