/*
 * Rewrites a typed file with one record exchanged: it reads the current bytes, works out the
 * record's offset and joins the bytes before it, the new record and the bytes after it. A failed
 * read returns before anything is replaced.
 */
#include "services/record_save.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/plain_file.h"
#include "records/data_files.h"

namespace services {

namespace {

// The file's bytes as they stand; a file that is gone holds none.
platform::Outcome<std::string> CurrentBytes(const platform::TypedFile& file) {
  std::string bytes;
  const platform::OpenedFile in = platform::OpenPlainFile(file.path());
  // A missing file counts as empty, so saving to it writes just the record.
  if (in.state == platform::OpenedFile::CannotOpen && in.error == ENOENT) return bytes;
  if (in.state == platform::OpenedFile::NotPlain || in.state == platform::OpenedFile::TooLarge)
    return platform::Failure{file.name() + " " + in.problem()};
  const int e =
      in.state == platform::OpenedFile::Opened ? platform::ReadToEnd(in.fd, bytes) : in.error;
  if (e != 0) return platform::Failure{file.name() + " could not be read: " + std::strerror(e)};
  return bytes;
}

}  // namespace

platform::Outcome<> SaveRecord(platform::TypedFile& file, store::KeptRecord which,
                               std::span<const std::uint8_t> record) {
  const platform::Outcome<std::string> was = CurrentBytes(file);
  if (!was) return was.failure();
  const std::size_t size = file.recordSize();
  const std::size_t records = was->size() / size;
  // With records of 100 bytes and a file of 250, Last gives (2 - 1) * 100 = 100, so bytes 0 to 99
  // and the partial record at 200 to 249 are kept around the new one. A file without a whole
  // record gives 0.
  const std::size_t at = which == store::KeptRecord::Last && records > 0 ? (records - 1) * size : 0;
  // The spans built from here on point into was, which has to stay alive until replaceContents
  // returns.
  const std::span<const std::uint8_t> kept(reinterpret_cast<const std::uint8_t*>(was->data()),
                                           was->size());
  std::vector<std::span<const std::uint8_t>> contents{kept.first(at), record};
  if (kept.size() > at + size) contents.push_back(kept.subspan(at + size));
  const auto replaced = file.replaceContents(contents, records::kFolderPrograms.staged.saved);
  if (!replaced) return replaced.failure();
  return {};
}

}  // namespace services
