/*
 * Asks the system for the host name and the effective user's login name.
 */
#include "platform/workstation.h"

#include <pwd.h>
#include <unistd.h>

namespace platform {

std::string WorkstationName() {
  char host[256] = {};
  // Holding back one byte keeps a closing zero even after a name that fills the rest.
  if (::gethostname(host, sizeof host - 1) != 0) return {};
  return host;
}

std::string UserName() {
  const passwd* user = ::getpwuid(::geteuid());
  return user != nullptr ? user->pw_name : std::string();
}

}  // namespace platform
