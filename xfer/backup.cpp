/*
 * Copies files into a newly made private folder and returns its path only once the copies are
 * flushed and checked. WriteBackup first claims an unused folder name, then copies file by file,
 * reading each copy back, and last flushes the folders themselves. A failed system call becomes a
 * BackupError built from errno, and WriteBackup removes the half-made folder before passing the
 * error on.
 */
#include "xfer/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/disk_full.h"
#include "platform/unique_fd.h"

namespace xfer {

namespace {

namespace fs = std::filesystem;

constexpr int kCopyAttempts = 3;  // a file rewritten in place while copied is copied again

std::string Problem(const std::string& what, int error) {
  if (platform::IsDiskFull(error)) return what + ": the disk is full";
  return what + ": " + std::strerror(error);
}

// pread takes its own offset and leaves the descriptor's position alone, so CopyVerified can read
// the same open file from 0 again and again. A short read just moves "at" on; only a read of 0
// bytes ends the loop as complete.
bool ReadAll(int fd, off_t at, std::vector<char>& into) {
  into.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    into.insert(into.end(), buffer, buffer + n);
    at += n;
  }
}

bool WriteAll(int fd, const std::vector<char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so one is set here; the caller would otherwise report
    // a stale error.
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Copies the open source into a new file and checks the copy against the source as it
// stands afterwards.
void CopyVerified(const fs::path& source, const fs::path& target) {
  // The source stays open for the whole copy: a file brelo4 replaces by rename meanwhile is
  // still read whole.
  platform::UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.ok()) throw BackupError(Problem("cannot read " + source.string(), errno));
  // O_EXCL makes a second file of the same name in one backup fail here instead of overwriting the
  // first copy.
  platform::UniqueFd out(
      ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (!out.ok()) throw BackupError(Problem("cannot create " + target.string(), errno));
  ::fchmod(out.get(), S_IRUSR | S_IWUSR);

  std::vector<char> original, copy;
  for (int attempt = 1;; ++attempt) {
    if (!ReadAll(in.get(), 0, original)) {
      throw BackupError(Problem("cannot read " + source.string(), errno));
    }
    // Each attempt starts from an empty file at position 0; a second version shorter than the
    // first would otherwise keep the first one's tail.
    if (::ftruncate(out.get(), 0) != 0 || ::lseek(out.get(), 0, SEEK_SET) != 0 ||
        !WriteAll(out.get(), original) || ::fsync(out.get()) != 0) {
      throw BackupError(Problem("cannot write " + target.string(), errno));
    }
    std::vector<char> again;
    if (!ReadAll(out.get(), 0, copy) || !ReadAll(in.get(), 0, again)) {
      throw BackupError(Problem("cannot read back " + target.string(), errno));
    }
    // The first test checks the bytes written, the second that the source held still meanwhile. If
    // either differs the copy is made again, and the third failed attempt throws.
    if (copy == original && again == original) break;
    if (attempt == kCopyAttempts) {
      throw BackupError(source.string() +
                        " kept changing while it was copied; try again when BRELO is idle");
    }
  }
  // Closed explicitly because a destructor could not report an error that shows up only at close.
  if (out.close() != 0) throw BackupError(Problem("cannot write " + target.string(), errno));
}

// Flushing a file does not by itself make its name in the folder durable, so the folder is flushed
// too.
void SyncDirectory(const fs::path& dir) {
  platform::UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.ok() || ::fsync(fd.get()) != 0) {
    throw BackupError(Problem("cannot flush the folder " + dir.string(), errno));
  }
}

fs::path MakeNewFolder(const fs::path& root, const platform::DateTime& when) {
  std::error_code error;
  fs::create_directories(root, error);
  if (error)
    throw BackupError("cannot make the backup folder " + root.string() + ": " + error.message());
  const std::string base = BackupFolderName(when);
  for (int n = 1;; ++n) {
    const fs::path folder = root / (n == 1 ? base : base + "-" + std::to_string(n));
    // mkdir tests and claims the name in one step, so two backups in the same second get, say,
    // BRELO-20240305-140709 and BRELO-20240305-140709-2.
    if (::mkdir(folder.c_str(), S_IRWXU) == 0) return folder;
    if (errno != EEXIST) throw BackupError(Problem("cannot make " + folder.string(), errno));
  }
}

}  // namespace

std::vector<fs::path> DataFilesOf(const fs::path& dataDir) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dataDir, error)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::error_code kindError;
    if (extension == ".400" && entry.is_regular_file(kindError)) files.push_back(entry.path());
  }
  if (error) throw BackupError("cannot list " + dataDir.string() + ": " + error.message());
  std::sort(files.begin(), files.end());
  return files;
}

std::string BackupFolderName(const platform::DateTime& t) {
  char name[32];
  std::snprintf(name, sizeof name, "BRELO-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return name;
}

fs::path WriteBackup(std::span<const fs::path> files, const fs::path& root,
                     const platform::DateTime& when) {
  const fs::path folder = MakeNewFolder(root, when);
  try {
    for (const fs::path& file : files) CopyVerified(file, folder / file.filename());
    SyncDirectory(folder);
    SyncDirectory(folder.parent_path());
  } catch (...) {
    std::error_code ignored;
    // Errors go into "ignored" so that a failed cleanup cannot replace the one being rethrown. The
    // root stays, even when this call made it.
    fs::remove_all(folder, ignored);
    throw;
  }
  return folder;
}

}  // namespace xfer
