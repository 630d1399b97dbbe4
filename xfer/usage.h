// The help texts of the program and of each command, made from the command and option
// tables.
#pragma once

#include <string>

#include "xfer/commands.h"

namespace xfer {

inline constexpr std::string_view kVersionText = "xfer4 (BRELO v4.0 Daycare Management) 4.0";

std::string ProgramUsage();
std::string CommandUsage(const Command& command);

}  // namespace xfer
