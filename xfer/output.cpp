#include "xfer/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_io.h"
#include "platform/folder_file_names.h"
#include "platform/unique_fd.h"

namespace xfer {

namespace {

platform::Failure CannotWrite(const std::filesystem::path& path, int error) {
  return {"cannot write " + path.string() + ": " + std::strerror(error) + "; nothing was written"};
}

platform::Outcome<> RefuseOwnedName(const std::filesystem::path& path) {
  if (!platform::IsFolderFileName(path.filename().string())) return {};
  return platform::Failure{"refusing to write " + path.string() +
                           ": BRELO keeps its data files, its lock, its journal and the files "
                           "it stages under such names; choose another name"};
}

// A plain file: the whole text goes to a new file beside it, renamed over it once complete.
platform::Outcome<> ReplacePlainFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path temporary = path.string() + ".xfer4-new";
  platform::UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd.ok()) {
    return platform::Failure{"cannot create " + temporary.string() + ": " + std::strerror(errno)};
  }
  int e = platform::WriteAll(fd, bytes);
  if (e == 0 && ::fsync(fd.get()) != 0) e = errno;
  if (e == 0 && fd.close() != 0) e = errno;
  if (e == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) e = errno;
  if (e != 0) {
    std::remove(temporary.c_str());
    return CannotWrite(path, e);
  }
  return {};
}

// A FIFO or device: written to as it stands, as a shell's redirection would, so that the
// system's entry (say the terminal's) stays what it is.
platform::Outcome<> WriteIntoDevice(const std::filesystem::path& path, std::string_view bytes) {
  platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd.ok()) return CannotWrite(path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return CannotWrite(path, errno);
  if (S_ISREG(st.st_mode)) {
    return platform::Failure{path.string() +
                             " became a plain file while it was opened; nothing "
                             "was written, try again"};
  }
  if (const int e = platform::WriteAll(fd, bytes)) return CannotWrite(path, e);
  if (fd.close() != 0) return CannotWrite(path, errno);
  return {};
}

}  // namespace

platform::Outcome<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  if (auto refused = RefuseOwnedName(path); !refused) return refused;
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    if (errno != ENOENT) return CannotWrite(path, errno);
    return ReplacePlainFile(path, bytes);
  }
  if (S_ISREG(entry.st_mode)) return ReplacePlainFile(path, bytes);
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    std::error_code ec;
    return platform::Failure{path.string() + " is a link to " +
                             std::filesystem::read_symlink(path, ec).string() +
                             ", which does not exist; nothing was written"};
  }
  if (S_ISDIR(target.st_mode)) {
    return platform::Failure{"cannot write " + path.string() + ": it is a folder"};
  }
  if (!S_ISREG(target.st_mode)) return WriteIntoDevice(path, bytes);
  // A link to a plain file: that file is replaced and the link stays, unless the file is
  // one the programs own.
  std::error_code ec;
  const std::filesystem::path linked = std::filesystem::canonical(path, ec);
  if (ec) return CannotWrite(path, ec.value());
  if (auto refused = RefuseOwnedName(linked); !refused) {
    return platform::Failure{path.string() + " is a link to " + linked.string() + "; " +
                             refused.message()};
  }
  return ReplacePlainFile(linked, bytes);
}

int DeliverOutput(const Invocation& run, std::string_view bytes) {
  if (!run.options.outputFile) {
    run.console.out << bytes;
    run.console.out.flush();
    if (!run.console.out) {
      run.console.err << "xfer4: cannot write to standard output\n";
      return kExitFailure;
    }
    return kExitOk;
  }
  const std::filesystem::path path = run.console.workingDir / *run.options.outputFile;
  if (const platform::Outcome<> written = WriteWholeFile(path, bytes); !written) {
    run.console.err << "xfer4: " << written.message() << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace xfer
