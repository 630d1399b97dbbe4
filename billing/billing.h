// Billing one child for one period (menu code 502).
#pragma once

#include "services/app_state.h"

namespace billing {

void RunInvoice(services::AppState& state);

}  // namespace billing
