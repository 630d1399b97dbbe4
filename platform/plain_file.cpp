/*
 * Turns a path into an open descriptor, or into the state, errno, mode and size from which
 * problem() words the refusal. OpenPlainFileWith checks the name, opens it, then takes mode and
 * size from the descriptor itself. OpenPlainFile adds the memory limit. Every refusal leaves fd
 * closed.
 */
#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system_calls.h"

namespace platform {

bool FitsInMemory(std::uint64_t bytes) {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  // When the system does not tell its memory, no size is refused.
  if (pages <= 0 || pageSize <= 0) return true;
  // Dividing avoids the overflow that pages * pageSize could bring. With 1000 pages of 4096 bytes,
  // 4095999 bytes give 999 and fit; 4096000 give 1000 and do not.
  return bytes / static_cast<std::uint64_t>(pageSize) < static_cast<std::uint64_t>(pages);
}

std::string FileKindText(mode_t mode) {
  if (S_ISREG(mode)) return "a plain file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a file";
}

std::string OpenedFile::problem() const {
  switch (state) {
    case Opened:
      return {};
    case CannotOpen:
      return std::string("cannot be opened for reading (") + std::strerror(error) + ")";
    case NotPlain:
      return "is " + FileKindText(mode) + ", not a plain file";
    case TooLarge:
      return "is " + std::to_string(size) + " bytes, more than the machine's memory can hold";
  }
  return {};
}

OpenedFile OpenPlainFileWith(const std::filesystem::path& path, int access) {
  OpenedFile opened;
  // What is known not to be a plain file is not opened at all: opening a device may act on
  // it. What the name stands for once open is checked again below.
  struct stat st {};
  // A failed stat falls through, so that the open below supplies the errno.
  if (sys::Stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    opened.mode = st.st_mode;
    opened.state = OpenedFile::NotPlain;
    return opened;
  }
  // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
  opened.fd.reset(sys::Open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!opened.fd.ok()) {
    opened.error = errno;
    return opened;
  }
  if (sys::Fstat(opened.fd.get(), &st) != 0) {
    // Saved before the reset, whose close may change errno; state is still CannotOpen from its
    // initializer.
    opened.error = errno;
    opened.fd.reset();
    return opened;
  }
  opened.mode = st.st_mode;
  opened.size = static_cast<std::uint64_t>(st.st_size);
  if (!S_ISREG(st.st_mode)) {
    opened.state = OpenedFile::NotPlain;
    opened.fd.reset();
    return opened;
  }
  const int flags = ::fcntl(opened.fd.get(), F_GETFL);
  // O_NONBLOCK served only the open; the caller gets a blocking descriptor.
  if (flags < 0 || ::fcntl(opened.fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    opened.error = errno;
    opened.fd.reset();
    return opened;
  }
  opened.state = OpenedFile::Opened;
  return opened;
}

OpenedFile OpenPlainFile(const std::filesystem::path& path) {
  OpenedFile opened = OpenPlainFileWith(path, O_RDONLY);
  if (opened.state == OpenedFile::Opened && !FitsInMemory(opened.size)) {
    // The size stays set, as problem() quotes it.
    opened.state = OpenedFile::TooLarge;
    opened.fd.reset();
  }
  return opened;
}

}  // namespace platform
