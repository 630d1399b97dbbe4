// DOS file names on Linux: drive A: is the installation medium (the installer's own
// directory), drive C: the user's home directory; other drives name nothing. A name
// without a drive that starts with "/" or "~" is a Linux path. Backslashes and slashes
// both separate parts; existing parts are found without regard to case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace installer {

struct Drives {
  std::filesystem::path a;  // the installation medium
  std::filesystem::path c;  // the user's home directory
};

// A name taken apart: the directory it starts from and the parts below it, in order.
struct DosPathParts {
  std::filesystem::path root;
  std::vector<std::string> parts;
};

// Pure: no file is looked at. Empty when the name has no place here (another drive, a
// relative name, "~user").
std::optional<DosPathParts> SplitDosPath(std::string_view name, const Drives& drives);

// The Linux path of a name: each part that exists is taken with its own spelling (an exact
// match first, otherwise the first match without regard to case); the first part that
// does not exist and all after it are kept as written.
std::optional<std::filesystem::path> ResolveDosPath(std::string_view name, const Drives& drives);

// Compares two names as DOS does: ASCII letters without regard to case.
bool SameDosText(std::string_view a, std::string_view b);

}  // namespace installer
