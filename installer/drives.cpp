/*
 * Finds the two directories that stand for the drives, the running executable's folder and the
 * user's home, with fallbacks for each.
 */
#include "installer/drives.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace installer {
namespace {

std::filesystem::path HomeDirectory() {
  // An empty HOME counts as unset; the password database is asked next, and the root directory is
  // the last resort.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

std::filesystem::path ProgramDirectory() {
  std::error_code ec;
  // The link names the executable itself, so the directory it was started from does not matter.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return self.parent_path();
}

}  // namespace

Drives ThisMachinesDrives() {
  return Drives{ProgramDirectory(), HomeDirectory()};
}

}  // namespace installer
