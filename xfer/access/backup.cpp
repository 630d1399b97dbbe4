/*
 * Copies the files of a data folder, or a database's records written out as files, into a new
 * dated folder and reads each copy back before trusting it. FilesToBackUp picks the entries of a
 * folder snapshot or refuses the lot, while the database form of WriteBackup gathers its files
 * itself. Both forms then make the folder, run CopyVerified on each file and flush the new folder
 * and its parent. An exception on the way removes the new folder and is passed on, so a returned
 * path means that each copy matched.
 */
#include "xfer/access/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/disk_full.h"
#include "platform/file_io.h"
#include "platform/folder_file_names.h"
#include "platform/plain_file.h"
#include "platform/system_calls.h"
#include "platform/unique_fd.h"
#include "records/data_files.h"
#include "xfer/access/found_data_file.h"
#include "xfer/base/failure.h"

namespace xfer {

namespace {

namespace fs = std::filesystem;

constexpr int kCopyAttempts = 3;  // a file rewritten in place while copied is copied again

// A full disk gets plain words of its own; other errors get the system's text.
std::string Problem(const std::string& what, int error) {
  if (platform::IsDiskFull(error)) return what + ": the disk is full";
  return what + ": " + std::strerror(error);
}

// The whole file from its start; 0 or errno.
int ReadFromStart(const platform::UniqueFd& file, std::string& into) {
  into.clear();
  // The same descriptor is read several times, and after a write it stands at the end, so each
  // read has to rewind first.
  if (::lseek(file.get(), 0, SEEK_SET) != 0) return errno;
  return platform::ReadToEnd(file, into);
}

// Copies the open source into a new file and checks the copy against the source as it
// stands afterwards.
void CopyVerified(const platform::SnapshotFile& file, const fs::path& target) {
  // The source was opened with the others at one moment: a file brelo4 replaces by rename
  // meanwhile is still read whole, as it was then.
  const fs::path& source = file.path;
  const platform::OpenedFile& opened = file.opened;
  // The error is the one kept when the snapshot tried to open the file; errno may have changed
  // since.
  if (opened.state == platform::OpenedFile::CannotOpen)
    throw Failure::OfBackup(Problem("cannot read " + source.string(), opened.error));
  if (opened.state != platform::OpenedFile::Opened)
    throw Failure::OfBackup(source.string() + " " + opened.problem());
  const platform::UniqueFd& in = opened.fd;
  // O_EXCL makes an existing name an error, so no file is overwritten. Reading is asked for as
  // well because the copy is read back through this descriptor.
  platform::UniqueFd out(platform::sys::Open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                                             S_IRUSR | S_IWUSR));
  if (!out.ok()) throw Failure::OfBackup(Problem("cannot create " + target.string(), errno));
  // The umask can take bits away from the mode given to Open; this sets exactly read and write for
  // the owner.
  if (platform::sys::Fchmod(out.get(), S_IRUSR | S_IWUSR) != 0)
    throw Failure::OfBackup(Problem("cannot make " + target.string() + " the owner's only", errno));

  std::string original, copy, again;
  for (int attempt = 1;; ++attempt) {
    if (const int e = ReadFromStart(in, original))
      throw Failure::OfBackup(Problem("cannot read " + source.string(), e));
    // A later attempt starts from an empty file. If the source shrank from 300 bytes to 200, the
    // old last 100 would otherwise stay, and without the seek the new bytes would land behind a
    // gap, as truncating does not move the position.
    int e = platform::sys::Ftruncate(out.get(), 0) != 0 || ::lseek(out.get(), 0, SEEK_SET) != 0
                ? errno
                : 0;
    if (e == 0) e = platform::WriteAll(out, original);
    if (e == 0 && platform::sys::Fsync(out.get()) != 0) e = errno;
    if (e != 0) throw Failure::OfBackup(Problem("cannot write " + target.string(), e));
    e = ReadFromStart(out, copy);
    // The source is read a second time because the first read may have caught half of a rewrite:
    // the copy would then equal what was read, yet match no state the file was ever in.
    if (e == 0) e = ReadFromStart(in, again);
    if (e != 0) throw Failure::OfBackup(Problem("cannot read back " + target.string(), e));
    if (copy == original && again == original) break;
    // Attempts 1 and 2 go round again; a mismatch on the third ends the backup.
    if (attempt == kCopyAttempts) {
      throw Failure::OfBackup(source.string() +
                              " kept changing while it was copied; try again when BRELO is idle");
    }
  }
  // Closed by hand so that an error reported only at close still fails the backup.
  if (out.close() != 0) throw Failure::OfBackup(Problem("cannot write " + target.string(), errno));
}

// Writes the records of `file` into a new file, a piece at a time, flushes it and reads it
// back: the copy holds what was read, or the backup fails.
void CopyVerified(const StoredFile& file, const fs::path& target) {
  platform::UniqueFd out(platform::sys::Open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                                             S_IRUSR | S_IWUSR));
  if (!out.ok()) throw Failure::OfBackup(Problem("cannot create " + target.string(), errno));
  if (platform::sys::Fchmod(out.get(), S_IRUSR | S_IWUSR) != 0)
    throw Failure::OfBackup(Problem("cannot make " + target.string() + " the owner's only", errno));
  constexpr std::uint64_t kPiece = 1024 * 1024;
  std::vector<std::uint8_t> piece;
  std::string written, back;
  // What was written, as a digest to compare the copy with, piece by piece.
  const auto digest = [](std::uint64_t hash, std::string_view bytes) {
    // The hash carries over from piece to piece: "ab" and then "cd" give the same as "abcd", so
    // the whole copy can be digested in one call later. The cast keeps a negative char from
    // setting the upper bits.
    for (const char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    return hash;
  };
  std::uint64_t hash = 14695981039346656037ull;
  // The last piece is cut to what is left: 2.5 MiB is read as 1, 1 and 0.5. An empty file skips
  // the loop and keeps the starting hash, which the empty copy then matches.
  for (std::uint64_t at = 0; at < file.size(); at += kPiece) {
    piece.resize(std::min(kPiece, file.size() - at));
    file.read(piece, at);
    written.assign(piece.begin(), piece.end());
    hash = digest(hash, written);
    if (const int e = platform::WriteAll(out, written))
      throw Failure::OfBackup(Problem("cannot write " + target.string(), e));
  }
  if (platform::sys::Fsync(out.get()) != 0)
    throw Failure::OfBackup(Problem("cannot write " + target.string(), errno));
  if (const int e = ReadFromStart(out, back))
    throw Failure::OfBackup(Problem("cannot read back " + target.string(), e));
  // The digest must start from the same value as the one above, or no copy would ever match.
  if (back.size() != file.size() || digest(14695981039346656037ull, back) != hash)
    throw Failure::OfBackup(target.string() + " does not read back as it was written");
  if (out.close() != 0) throw Failure::OfBackup(Problem("cannot write " + target.string(), errno));
}

// Flushing a file does not ensure that its name in the folder is on disk; that takes a flush of
// the folder itself.
void SyncDirectory(const fs::path& dir) {
  if (const int e = platform::SyncDirectory(dir))
    throw Failure::OfBackup(Problem("cannot flush the folder " + dir.string(), e));
}

fs::path MakeNewFolder(const fs::path& root, const platform::DateTime& when) {
  std::error_code error;
  fs::create_directories(root, error);
  if (error)
    throw Failure::OfBackup("cannot make the backup folder " + root.string() + ": " +
                            error.message());
  const std::string base = BackupFolderName(when);
  for (int n = 1;; ++n) {
    const fs::path folder = root / (n == 1 ? base : base + "-" + std::to_string(n));
    // Mkdir is itself the test whether the name is free, so two backups begun in one second cannot
    // share a folder: the second gets "-2".
    if (platform::sys::Mkdir(folder.c_str(), S_IRWXU) == 0) return folder;
    // Only a taken name is worth another number; other errors would repeat without end.
    if (errno != EEXIST) throw Failure::OfBackup(Problem("cannot make " + folder.string(), errno));
  }
}

}  // namespace

std::vector<const platform::SnapshotFile*> DataFilesOf(const platform::FolderSnapshot& folder) {
  std::vector<const platform::SnapshotFile*> files;
  for (const platform::SnapshotFile& file : folder.files()) {
    // An entry that could not be opened is looked up by path, so an unreadable plain file is still
    // listed, and one that has vanished is not. The pointers returned lead into `folder`, which
    // must outlive them.
    struct stat info {};
    const bool plain = file.opened.state == platform::OpenedFile::CannotOpen
                           ? ::stat(file.path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                           : file.opened.state != platform::OpenedFile::NotPlain;
    if (plain) files.push_back(&file);
  }
  return files;
}

std::vector<const platform::SnapshotFile*> FilesToBackUp(const platform::FolderSnapshot& folder) {
  // Which of two spellings BRELO would take is a guess, so the backup takes neither.
  for (const char* name : records::kDataFolderFiles) {
    const std::vector<fs::path> spellings = SpellingsOf(folder.filesNamed(name));
    if (spellings.size() > 1) throw Failure::OfBackup(SpellingsText(spellings));
  }
  std::vector<const platform::SnapshotFile*> files;
  for (const platform::SnapshotFile& file : folder.files()) {
    // DataFilesOf passes over such an entry; here it ends the backup, so that nothing is left out
    // unnoticed.
    if (file.opened.state == platform::OpenedFile::NotPlain) {
      throw Failure::OfBackup(file.path.string() + " " + file.opened.problem() +
                              "; a backup copies plain files only");
    }
    files.push_back(&file);
  }
  return files;
}

std::string BackupFolderName(const platform::DateTime& t) {
  char name[32];
  // Zero-padded parts make names sort by time: March 1, 1997 at 9:30:00 gives
  // BRELO-19970301-093000.
  std::snprintf(name, sizeof name, "BRELO-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return name;
}

fs::path WriteBackup(std::span<const platform::SnapshotFile* const> files, const fs::path& root,
                     const platform::DateTime& when) {
  // Made outside the try: if this fails, there is no folder of ours to remove.
  const fs::path folder = MakeNewFolder(root, when);
  try {
    for (const platform::SnapshotFile* file : files)
      CopyVerified(*file, folder / file->path.filename());
    // First the names of the copies, then, in the parent, the name of the new folder.
    SyncDirectory(folder);
    SyncDirectory(folder.parent_path());
  } catch (...) {
    // A failed clean-up is ignored so that the caller gets the first error, not this one.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    throw;
  }
  return folder;
}

fs::path WriteBackup(const Reading& database, const fs::path& root,
                     const platform::DateTime& when) {
  // Every file is read before the folder is made, so that one that cannot be read leaves
  // no folder behind.
  std::vector<const StoredFile*> files;
  for (const store::RecordKind kind : store::kRecordKinds)
    if (const StoredFile* file = database.file(kind)) files.push_back(file);
  for (const char* name : records::kWorkstationFiles) {
    // fileNamed gives either the file or the spellings that clash; with neither, the file is not
    // there and is skipped.
    std::vector<fs::path> spellings;
    if (const StoredFile* file = database.fileNamed(name, spellings))
      files.push_back(file);
    else if (!spellings.empty())
      throw Failure::OfBackup(SpellingsText(spellings));
  }
  const fs::path folder = MakeNewFolder(root, when);
  try {
    for (const StoredFile* file : files) CopyVerified(*file, folder / file->name());
    SyncDirectory(folder);
    SyncDirectory(folder.parent_path());
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    throw;
  }
  return folder;
}

}  // namespace xfer
