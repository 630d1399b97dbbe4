/*
 * Reads whole record files from the data folder and cuts them into records. FileBytes does the
 * finding, opening and length check for both readers, and a missing file comes back from it as no
 * bytes, hence no records, rather than as a failure.
 */
#include "services/kept_files.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos_name.h"
#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "platform/run_error.h"

namespace services {

platform::Outcome<std::string> FileBytes(const std::filesystem::path& dir, const char* name,
                                         std::size_t recordSize) {
  const std::string shown = platform::DosShortName(name);
  const auto folder = platform::DosFolderListing::Read(dir);
  if (!folder) return platform::Failure{shown + " cannot be looked for: " + folder.message()};
  const auto path = folder->find(name);
  if (!path) return std::string();
  const platform::OpenedFile file = platform::OpenPlainFile(*path);
  // These two states have wording of their own; other failures to open reach the message below
  // through file.error.
  if (file.state == platform::OpenedFile::NotPlain || file.state == platform::OpenedFile::TooLarge)
    return platform::Failure{shown + " " + file.problem()};
  std::string bytes;
  const int e =
      file.state == platform::OpenedFile::Opened ? platform::ReadToEnd(file.fd, bytes) : file.error;
  if (e != 0) return platform::Failure{shown + " could not be read: " + std::strerror(e)};
  // An empty file passes, as 0 leaves no remainder; with 100-byte records, 250 bytes leave 50 over
  // and fail. A recordSize of 1 accepts any length.
  if (bytes.size() % recordSize != 0) {
    return platform::Failure{shown + " is damaged: it is not a whole number of " +
                             std::to_string(recordSize) +
                             "-byte records (run \"xfer4 check\" there)"};
  }
  return bytes;
}

void RefuseKeptFilesNotPlain(const platform::DosFolderListing& folder) {
  for (const char* name : {records::kArchiveFileName, records::kHistoryFileName}) {
    const auto path = folder.find(name);
    // Other trouble with opening does not end the run here; it is left to the reading that meets
    // it.
    if (path && platform::OpenPlainFile(*path).state == platform::OpenedFile::NotPlain)
      throw platform::RunError(platform::err::AccessDenied,
                               "opening " + platform::DosShortName(name));
  }
}

platform::Outcome<std::vector<records::ChildRecord>> ReadArchive(const std::filesystem::path& dir) {
  const auto bytes = FileBytes(dir, records::kArchiveFileName, records::kChildRecordSize);
  if (!bytes) return bytes.failure();
  // The division is exact, since FileBytes refuses a partial record.
  std::vector<records::ChildRecord> archived(bytes->size() / records::kChildRecordSize);
  for (std::size_t i = 0; i < archived.size(); ++i)
    std::memcpy(archived[i].bytes().data(), bytes->data() + i * records::kChildRecordSize,
                records::kChildRecordSize);
  return archived;
}

platform::Outcome<std::vector<records::HistoryRecord>> ReadHistory(
    const std::filesystem::path& dir) {
  const auto bytes = FileBytes(dir, records::kHistoryFileName, records::kHistoryRecordSize);
  if (!bytes) return bytes.failure();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  // The result is dereferenced untested, so the length check in FileBytes has to come before it.
  return std::move(*records::HistoryRecordsOf({data, bytes->size()}));
}

}  // namespace services
