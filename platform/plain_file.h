// Opening a file that must hold data for reading: a FIFO or device standing at its name is
// never waited on, and only a plain file that the machine's memory can hold is taken.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/unique_fd.h"

namespace platform {

// Whether `bytes` can be held in memory at all: never more than the machine has.
bool FitsInMemory(std::uint64_t bytes);

// What a file of `mode` is, in words for a message: "a FIFO", "a device", "a folder" ...
std::string FileKindText(mode_t mode);

struct OpenedFile {
  enum State { Opened, CannotOpen, NotPlain, TooLarge };
  State state = CannotOpen;
  UniqueFd fd;             // open, blocking, when Opened
  int error = 0;           // the errno of the open when CannotOpen
  mode_t mode = 0;         // what stands at the name, once it could be opened
  std::uint64_t size = 0;  // its size, once it could be opened
  // Why it is not Opened, to follow the file's name: "is a FIFO, not a plain file".
  std::string problem() const;
};

// The file at `path` (through a symbolic link) open for reading.
OpenedFile OpenPlainFile(const std::filesystem::path& path);

// The same for a file read and written piece by piece: open with `access` (O_RDONLY or
// O_RDWR), its size not held against the machine's memory.
OpenedFile OpenPlainFileWith(const std::filesystem::path& path, int access);

}  // namespace platform
