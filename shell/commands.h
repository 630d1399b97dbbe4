// The commands of the menu, by the code the menu returns.
#pragma once

#include <cstdint>

#include "services/app_state.h"

namespace shell {

inline constexpr std::int16_t kExitCode = 9999;

// Runs the command of `code` and what follows it; unknown codes (0 included) do nothing.
void RunCommand(services::AppState& state, std::int16_t code);

}  // namespace shell
