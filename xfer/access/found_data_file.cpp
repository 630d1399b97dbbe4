/*
 * Takes the folder entries that match one data file's name and ends with either a readable entry,
 * none, or a Failure telling the user what to put right. FoundDataFile does the checks,
 * ReadDataBytes reads from the descriptor the snapshot already opened, and ReadFoundDataFile joins
 * the two for a whole file. Since the bytes come from that descriptor, the path is not opened
 * again between check and read.
 */
#include "xfer/access/found_data_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/dos_name.h"
#include "platform/plain_file.h"
#include "platform/run_error.h"
#include "platform/system_calls.h"
#include "xfer/base/failure.h"

namespace xfer {

// `found` must not be empty, as its first entry gives the short name.
std::string SpellingsText(std::span<const std::filesystem::path> found) {
  std::string names;
  for (std::size_t i = 0; i < found.size(); ++i) {
    // The first name gets no separator, the last " and ", those between a comma: three spellings
    // read "A", "B" and "C", two read "A" and "B".
    names += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ");
    names += '"' + found[i].filename().string() + '"';
  }
  return names + " are all the file " + platform::DosShortName(found.front().filename().string()) +
         "; rename or remove all but one of them (BRELO does not start until then)";
}

std::vector<std::filesystem::path> SpellingsOf(
    std::span<const platform::SnapshotFile* const> found) {
  std::vector<std::filesystem::path> paths;
  for (const platform::SnapshotFile* entry : found) paths.push_back(entry->path);
  return paths;
}

const platform::SnapshotFile* FoundDataFile(std::span<const platform::SnapshotFile* const> found) {
  if (found.empty()) return nullptr;
  if (found.size() > 1) {
    const std::vector<std::filesystem::path> paths = SpellingsOf(found);
    // The Failure names the folder, as no single spelling can stand for the file.
    throw Failure::InDataFile(paths.front().parent_path().string(), 0, SpellingsText(paths));
  }
  const std::filesystem::path& path = found.front()->path;
  const std::string shown = path.string();
  const platform::OpenedFile& file = found.front()->opened;
  // Opened is the one case that breaks out; the others throw, so the entry returned below has an
  // open descriptor.
  switch (file.state) {
    case platform::OpenedFile::Opened:
      break;
    case platform::OpenedFile::CannotOpen: {
      std::error_code ec;
      // The name was found but opening it gave "no such file", which is what a link to a missing
      // target does. is_symlink looks at the link itself and does not follow it. With `ec` passed,
      // a link that has gone meanwhile gives false instead of an exception, and the general
      // message below is used.
      if (file.error == ENOENT && std::filesystem::is_symlink(path, ec)) {
        throw Failure::InDataFile(
            shown, platform::ErrorNumberOf(file.error),
            "is a link to " + std::filesystem::read_symlink(path, ec).string() +
                ", which does not exist; link it to the file or remove the link");
      }
      throw Failure::InDataFile(shown, platform::ErrorNumberOf(file.error),
                                file.problem() + "; check its permissions");
    }
    case platform::OpenedFile::NotPlain:
      throw Failure::InDataFile(shown, platform::err::AccessDenied,
                                file.problem() + "; a data file must be a plain file");
    case platform::OpenedFile::TooLarge:
      throw Failure::InDataFile(shown, platform::err::NotEnoughMemory,
                                file.problem() + "; it cannot be a BRELO data file");
  }
  return found.front();
}

void ReadDataBytes(const platform::SnapshotFile& file, std::span<std::uint8_t> into,
                   std::uint64_t from) {
  std::size_t done = 0;
  // A read may return less than was asked for, so it goes on from where it stopped: for 300 bytes
  // of which 200 came, the next call asks for 100 at `from` + 200. Pread leaves the descriptor's
  // own position alone, so reads in any order do not disturb each other. An empty `into` reads
  // nothing and succeeds.
  while (done < into.size()) {
    const ssize_t n = platform::sys::Pread(file.opened.fd.get(), into.data() + done,
                                           into.size() - done, static_cast<off_t>(from + done));
    // Interrupted by a signal before any byte was read; `done` is unchanged, so the same read is
    // made again.
    if (n < 0 && errno == EINTR) continue;
    // Zero means the end of the file came before `into` was full, as when the file was cut short
    // after its size was taken. errno says nothing then, hence the separate text.
    if (n <= 0) {
      const std::string why = n < 0 ? std::strerror(errno) : "it ended early";
      throw Failure::InDataFile(file.path.string(), platform::err::ShortRead,
                                "could not be read (" + why + ")");
    }
    done += static_cast<std::size_t>(n);
  }
}

std::optional<std::vector<std::uint8_t>> ReadFoundDataFile(
    std::span<const platform::SnapshotFile* const> found) {
  const platform::SnapshotFile* file = FoundDataFile(found);
  if (!file) return std::nullopt;
  // The size is the one noted when the file was opened: bytes added since are left out, and a file
  // that has shrunk fails in ReadDataBytes.
  std::vector<std::uint8_t> bytes(file->opened.size);
  ReadDataBytes(*file, bytes);
  return bytes;
}

}  // namespace xfer
