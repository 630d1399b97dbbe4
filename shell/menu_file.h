// The menu definition file: text lines ended by CR LF, a header line, then one entry a line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/menu.h"
#include "platform/dos_name.h"
#include "platform/outcome.h"

namespace shell {

// The lines of a menu file's text: a line ends at LF (a CR before it is dropped), a
// Ctrl+Z ends the text, each line keeps at most 255 characters.
std::vector<std::string> MenuFileLines(std::string_view text);

// Reads "BRELOMNU.400" as a reading of its folder finds it and builds the menu from every line
// after the header. Fails, saying so for the user, when the file cannot be opened or offers no
// title; a read error after it was opened ends the run (platform::RunError).
platform::Outcome<kit::MenuModel> LoadMenu(const platform::DosFolderListing& folder);

}  // namespace shell
