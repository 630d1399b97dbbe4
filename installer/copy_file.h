// Copying one distribution file, with the result byte the installer reports.
#pragma once

#include <cstdint>
#include <string_view>

#include "installer/dos_path.h"

namespace installer {

enum class CopyResult : std::uint8_t {
  Copied = 0,
  SameFile = 1,       // source and destination name the same file
  SourceMissing = 2,  // the source cannot be opened
  CannotCreate = 3,   // the destination cannot be created
  ShortWrite = 4,     // a write wrote fewer bytes than were read (disk full)
  // Two causes of "cannot be created" that the user can act on:
  LinkInTheWay = 5,  // a symbolic link stands at the destination name; it is never followed
  InUse = 6,         // the destination is a program that is running
};

constexpr std::size_t kCopyBufferSize = 2048;

// Copies `source` to `destination` (DOS names), replacing any plain file of that name, in
// blocks of 2048 bytes. A symbolic link or anything else that is not a plain file at the
// destination name is left as it is. The copy of a data file is readable and writable by its owner
// only; any other copy takes the source's permission bits, so programs stay runnable, and
// is writable by its owner.
// A read or write that fails for another reason than a full disk throws
// platform::RunError.
CopyResult CopyFile(std::string_view source, std::string_view destination, const Drives& drives);

}  // namespace installer
