/*
 * Finds a record file in a fresh listing of the folder, opens it as a plain file and reads it
 * whole; the first step that fails returns its own message instead of bytes.
 */
#include "store/folder_store_files.h"

#include <cstring>

#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"

namespace store {

platform::Outcome<std::string> RecordFileBytes(const std::filesystem::path& dir, const char* name,
                                               std::size_t recordSize) {
  const std::string shown = platform::DosShortName(name);
  const auto folder = platform::DosFolderListing::Read(dir);
  if (!folder) return platform::Failure{shown + " cannot be looked for: " + folder.message()};
  const auto path = folder->find(name);
  if (!path) return std::string();
  const platform::OpenedFile file = platform::OpenPlainFile(*path);
  if (file.state == platform::OpenedFile::NotPlain || file.state == platform::OpenedFile::TooLarge)
    return platform::Failure{shown + " " + file.problem()};
  std::string bytes;
  // A file that vanishes after the listing ends here as a failed open, not as an empty result.
  const int e =
      file.state == platform::OpenedFile::Opened ? platform::ReadToEnd(file.fd, bytes) : file.error;
  if (e != 0) return platform::Failure{shown + " could not be read: " + std::strerror(e)};
  // With 64-byte records, 130 bytes leave 2 over and are refused; an empty file passes.
  // `recordSize` must not be zero.
  if (bytes.size() % recordSize != 0) {
    return platform::Failure{shown + " is damaged: it is not a whole number of " +
                             std::to_string(recordSize) +
                             "-byte records (run \"xfer4 check\" there)"};
  }
  return bytes;
}

}  // namespace store
