// The menu definition file: text lines ended by CR LF, a header line, then one entry a line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/menu.h"

namespace shell {

// The lines of a menu file's text: a line ends at LF (a CR before it is dropped), a
// Ctrl+Z ends the text, each line keeps at most 255 characters.
std::vector<std::string> MenuFileLines(std::string_view text);

// Reads "BRELOMNU.400" in `dir` and builds the menu from every line after the header.
// When the file cannot be opened, sets `status` to 1 and builds nothing; a read error
// after it was opened ends the run (platform::RunError).
std::optional<kit::MenuModel> LoadMenu(const std::filesystem::path& dir, std::uint8_t& status);

}  // namespace shell
