#include "platform/dos_name.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace {
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCut(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, width));
  std::transform(out.begin(), out.end(), out.begin(), Upper);
  return out;
}
}  // namespace

std::string DosShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return UpperCut(name, 8);
  return UpperCut(name.substr(0, dot), 8) + "." + UpperCut(name.substr(dot + 1), 3);
}

std::vector<std::filesystem::path> FindDosFiles(const std::filesystem::path& dir,
                                                std::string_view name) {
  const std::string wanted = DosShortName(name);
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec);
  if (ec) return found;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string entry = it->path().filename().string();
    if (UpperCut(entry, entry.size()) == wanted) found.push_back(dir / entry);
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<std::filesystem::path> FindDosFile(const std::filesystem::path& dir,
                                                 std::string_view name) {
  const std::vector<std::filesystem::path> found = FindDosFiles(dir, name);
  if (found.empty()) return std::nullopt;
  const std::string wanted = DosShortName(name);
  for (const std::filesystem::path& entry : found)
    if (entry.filename() == wanted) return entry;
  return found.front();
}

std::filesystem::path DosPath(const std::filesystem::path& dir, std::string_view name) {
  if (auto found = FindDosFile(dir, name)) return *found;
  return dir / DosShortName(name);
}

}  // namespace platform
