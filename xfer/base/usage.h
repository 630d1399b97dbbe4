// The help texts of the program and of each command, made from the command and option
// tables.
#pragma once

#include <string>

#include "xfer/base/commands.h"
#include "xfer/base/failure.h"

namespace xfer {

inline constexpr std::string_view kVersionText = "xfer4 (BRELO v4.0 Daycare Management) 4.0";

// The program's help: the common options and one line for each of `commands`.
std::string ProgramUsage(std::span<const Command> commands);
std::string CommandUsage(const Command& command);
// "xfer4 close-year YEAR [-n] ...": the command, its words and each option it accepts
// beyond the common ones (in short form when it takes a value and has one).
std::string UsageLine(const Command& command);
// The usage error to throw: the problem, then the command's usage line, ending xfer4 with
// the usage error's exit code.
Failure UsageFailure(const Invocation& run, std::string_view problem);

}  // namespace xfer
