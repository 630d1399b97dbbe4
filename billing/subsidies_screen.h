// A child's subsidies on its account: the payers' parts of its tuition, listed, and one
// added with a payer chosen among the day care's payers.
#pragma once

#include <string>

#include "services/app_state.h"

namespace billing {

void RunSubsidies(services::AppState& state, const std::string& child);

}  // namespace billing
