// File names as DOS sees them: matched without regard to case, the base name cut to eight
// characters and the extension to three, so "Breloinfo.400", "BreloInfo.400" and
// "BRELOINF.400" are one file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The 8.3 upper-case form of a name: "Breloinfo.400" -> "BRELOINF.400".
std::string DosShortName(std::string_view name);

// The existing entry of `dir` that `name` names (any kind of entry, like a directory
// search admitting every attribute), if there is one.
std::optional<std::filesystem::path> FindDosFile(const std::filesystem::path& dir,
                                                 std::string_view name);

// The path to open: the existing entry if found, otherwise `dir` / DosShortName(name),
// the one spelling used when creating.
std::filesystem::path DosPath(const std::filesystem::path& dir, std::string_view name);

}  // namespace platform
