// Who is at work where: the machine's name and the user's login name, which an entry of the
// accounts keeps beside the moment it was made.
#pragma once

#include <string>

namespace platform {

std::string WorkstationName();  // the host name; empty when it cannot be read
std::string UserName();         // the login name of the effective user; empty when unknown

}  // namespace platform
