#include "platform/printer_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

int WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string ErrorText(int error) {
  return std::strerror(error);
}

}  // namespace platform
