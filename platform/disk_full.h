#pragma once

#include <cerrno>

namespace platform {

// The errors that mean the disk (or the user's share of it, or the file-size limit) is
// full: a write that meets one of them is a short write, not a broken device.
inline bool IsDiskFull(int error) {
  return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

}  // namespace platform
