// The F1 help table: the lines of each help id's box.
#pragma once

#include <string>
#include <vector>

namespace forms {

// The lines of a help id's box between its blank first and last lines; null for an id
// without help.
const std::vector<std::string>* HelpLines(int helpId);

}  // namespace forms
