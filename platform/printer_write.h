// Writing all of a buffer to a file descriptor, the way every printer port needs it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes every byte, going on after interrupted and partial writes. Returns 0 or errno.
int WriteAllBytes(int fd, std::string_view bytes);
// The system's text for an errno value.
std::string ErrorText(int error);

}  // namespace platform
