/*
 * Builds the sentence that explains why nothing can be installed from this folder, ending either
 * with the files being missing here or with the folder to run from instead.
 */
#include "installer/medium_notice.h"

#include <algorithm>
#include <system_error>

namespace installer {
namespace {

std::string Shown(const std::filesystem::path& folder, const std::filesystem::path& cwd) {
  // Compares the paths as text, without looking at the disk. From /src, /src/out/medium is shown
  // as out/medium, while /opt/medium would start with ".." and is shown in full.
  const std::filesystem::path relative = folder.lexically_relative(cwd);
  if (relative.empty() || *relative.begin() == "..") return folder.string();
  return relative.string();
}

}  // namespace

std::string NotAMediumNotice(const Drives& drives, const std::filesystem::path& medium,
                             const std::filesystem::path& cwd) {
  constexpr std::string_view kStart = "This folder is not an installation medium: ";
  std::error_code ec;
  // With no medium folder given, or when the installer already runs from it, sending the user
  // there would not help.
  if (medium.empty() || std::filesystem::equivalent(medium, drives.a, ec))
    return std::string(kStart) + "the distribution files are missing from " + drives.a.string() +
           ".";
  return std::string(kStart) + "run INSTALL from " + Shown(medium, cwd) + ".";
}

}  // namespace installer
