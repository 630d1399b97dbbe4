#include "platform/dos_name.h"

#include <algorithm>
#include <system_error>
#include <utility>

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
  return DosFolderListing(dir).findAll(name);
}

std::optional<std::filesystem::path> FindDosFile(const std::filesystem::path& dir,
                                                 std::string_view name) {
  return DosFolderListing(dir).find(name);
}

std::filesystem::path DosPath(const std::filesystem::path& dir, std::string_view name) {
  return DosFolderListing(dir).path(name);
}

DosFolderListing::DosFolderListing(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir_.empty() ? "." : dir_, ec);
  if (ec) return;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    std::string upper = UpperCut(entry, entry.size());
    entries_.push_back({std::move(entry), std::move(upper)});
  }
}

std::vector<std::filesystem::path> DosFolderListing::findAll(std::string_view name) const {
  const std::string wanted = DosShortName(name);
  std::vector<std::filesystem::path> found;
  for (const Entry& entry : entries_)
    if (entry.upperName == wanted) found.push_back(dir_ / entry.name);
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<std::filesystem::path> DosFolderListing::find(std::string_view name) const {
  const std::vector<std::filesystem::path> found = findAll(name);
  if (found.empty()) return std::nullopt;
  const std::string wanted = DosShortName(name);
  for (const std::filesystem::path& entry : found)
    if (entry.filename() == wanted) return entry;
  return found.front();
}

std::filesystem::path DosFolderListing::path(std::string_view name) const {
  if (auto found = find(name)) return *found;
  return dir_ / DosShortName(name);
}

}  // namespace platform
