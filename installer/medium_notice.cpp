#include "installer/medium_notice.h"

#include <algorithm>
#include <system_error>

namespace installer {
namespace {

std::string Shown(const std::filesystem::path& folder, const std::filesystem::path& cwd) {
  const std::filesystem::path relative = folder.lexically_relative(cwd);
  if (relative.empty() || *relative.begin() == "..") return folder.string();
  return relative.string();
}

}  // namespace

std::string NotAMediumNotice(const Drives& drives, const std::filesystem::path& medium,
                             const std::filesystem::path& cwd) {
  constexpr std::string_view kStart = "This folder is not an installation medium: ";
  std::error_code ec;
  if (medium.empty() || std::filesystem::equivalent(medium, drives.a, ec))
    return std::string(kStart) + "the distribution files are missing from " + drives.a.string() +
           ".";
  return std::string(kStart) + "run INSTALL from " + Shown(medium, cwd) + ".";
}

std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  const auto add = [&](std::string_view word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    start = end + 1;
    for (; word.size() > width; word.remove_prefix(width)) add(word.substr(0, width));
    if (!word.empty()) add(word);
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace installer
