// Whether a terminal type can show the kit's screen: it must be known here (a terminfo
// entry) and able to move the cursor to any place, which a dumb or hardcopy terminal is not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Why the terminal type `term` (the value of TERM) cannot be used, in a few words to show
// after the program's name, or nothing when it can.
std::optional<std::string> TerminalTypeProblem(std::string_view term);

// The same for the description of `term` already loaded as the current terminal (as a
// screen started on it has), which is then not read again.
std::optional<std::string> LoadedTerminalProblem(std::string_view term);

}  // namespace kit
