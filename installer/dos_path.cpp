/*
 * Turns DOS-style names into Linux paths in two stages. A purely textual split picks a root
 * directory and cuts the rest into parts; a walk down from that root then looks each part up on
 * disk and takes the spelling found there. A name that fits no root gives an empty result, which
 * callers must test before using the path. Nothing is created here and no state is kept between
 * calls.
 */
#include "installer/dos_path.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace installer {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Runs of separators, and those at either end, give no empty parts: "\BRELO\\DATA/" yields BRELO
// and DATA.
std::vector<std::string> SplitParts(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

char Lower(char c) {
  // Without the inner cast a char above 127 could reach tolower as a negative value, which is
  // undefined.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The entry of `dir` spelt `part`, exactly or else without regard to case.
std::optional<std::string> FindEntry(const std::filesystem::path& dir, const std::string& part) {
  std::error_code ec;
  if (part == "." || part == ".." || std::filesystem::exists(dir / part, ec)) return part;
  std::vector<std::string> matches;
  // A directory that cannot be read ends the loop through ec instead of throwing.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (SameDosText(name, part)) matches.push_back(std::move(name));
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is arbitrary, so the smallest name in byte order is taken to get the same
  // answer each time: of brelo and Brelo, Brelo wins, as capitals sort first.
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

bool SameDosText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

std::optional<DosPathParts> SplitDosPath(std::string_view name, const Drives& drives) {
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (drive == 'A') return DosPathParts{drives.a, SplitParts(name.substr(2))};
    if (drive == 'C') return DosPathParts{drives.c, SplitParts(name.substr(2))};
    return std::nullopt;
  }
  if (!name.empty() && IsSeparator(name[0])) return DosPathParts{"/", SplitParts(name)};
  if (!name.empty() && name[0] == '~' && (name.size() == 1 || IsSeparator(name[1])))
    return DosPathParts{drives.c, SplitParts(name.substr(1))};
  return std::nullopt;
}

std::optional<std::filesystem::path> ResolveDosPath(std::string_view name, const Drives& drives) {
  std::optional<DosPathParts> split = SplitDosPath(name, drives);
  if (!split) return std::nullopt;
  std::filesystem::path path = split->root;
  // Below a missing part nothing can exist, so the rest is appended without a search: with only
  // "brelo" in the home directory, C:\BRELO\New\X becomes brelo/New/X there.
  bool exists = true;
  for (const std::string& part : split->parts) {
    std::optional<std::string> found = exists ? FindEntry(path, part) : std::nullopt;
    exists = found.has_value();
    path /= found.value_or(part);
  }
  return path;
}

}  // namespace installer
