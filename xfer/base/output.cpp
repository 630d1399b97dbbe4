#include "xfer/base/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_io.h"
#include "platform/folder_file_names.h"
#include "platform/pipe_signal.h"
#include "platform/unique_fd.h"
#include "records/data_files.h"

namespace xfer {

namespace {

platform::Failure CannotWrite(const std::filesystem::path& path, int error) {
  return {"cannot write " + path.string() + ": " + std::strerror(error) + "; nothing was written"};
}

platform::Outcome<> RefuseOwnedName(const std::filesystem::path& path) {
  if (!platform::IsFolderFileName(path.filename().string(), records::kFolderPrograms.staged))
    return {};
  return platform::Failure{"refusing to write " + path.string() +
                           ": BRELO keeps its data files, its lock, its journal and the files "
                           "it stages under such names; choose another name"};
}

// Makes the output into the open file; the first error to write it, or 0.
int MakeInto(const platform::UniqueFd& fd, const OutputMaker& make, bool& made) {
  Output out([&](std::string_view piece) { return platform::WriteAll(fd, piece); });
  made = make(out);
  return out.finish();
}

// The new file beside the output, readable by its owner only (outputs hold medical data).
// It is made anew, never opened through a link; one a killed run left is removed first.
platform::UniqueFd CreateTemporary(const std::filesystem::path& temporary) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  platform::UniqueFd fd(::open(temporary.c_str(), kFlags, 0600));
  if (!fd.ok() && errno == EEXIST && ::unlink(temporary.c_str()) == 0)
    fd = platform::UniqueFd(::open(temporary.c_str(), kFlags, 0600));
  return fd;
}

// A plain file: the text goes to a new file beside it, flushed and renamed over it once
// complete, and the folder flushed so that the new name lasts.
platform::Outcome<bool> ReplacePlainFile(const std::filesystem::path& path,
                                         const OutputMaker& make) {
  const std::filesystem::path temporary = path.string() + ".xfer4-new";
  platform::UniqueFd fd = CreateTemporary(temporary);
  if (!fd.ok()) {
    return platform::Failure{"cannot create " + temporary.string() + ": " + std::strerror(errno)};
  }
  bool made = false;
  int e = MakeInto(fd, make, made);
  if (e == 0 && !made) {
    std::remove(temporary.c_str());
    return false;
  }
  if (e == 0 && ::fsync(fd.get()) != 0) e = errno;
  if (e == 0 && fd.close() != 0) e = errno;
  if (e == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) e = errno;
  if (e != 0) {
    std::remove(temporary.c_str());
    return CannotWrite(path, e);
  }
  if (const int synced = platform::SyncDirectory(path.parent_path())) {
    return platform::Failure{path.string() + " was written, but its folder could not be flushed (" +
                             std::strerror(synced) + "); a crash may lose it"};
  }
  return true;
}

// A FIFO or device: written to as it stands, as a shell's redirection would, so that the
// system's entry (say the terminal's) stays what it is.
platform::Outcome<bool> WriteIntoDevice(const std::filesystem::path& path,
                                        const OutputMaker& make) {
  platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd.ok()) return CannotWrite(path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return CannotWrite(path, errno);
  if (S_ISREG(st.st_mode)) {
    return platform::Failure{path.string() +
                             " became a plain file while it was opened; nothing "
                             "was written, try again"};
  }
  bool made = false;
  const platform::PipeSignalHeld pipeSignal;  // a FIFO's reader that goes away fails the write
  if (const int e = MakeInto(fd, make, made)) {
    if (e == EPIPE) {
      return platform::Failure{"cannot write " + path.string() +
                               ": nothing reads from it any more, so it did not get the whole "
                               "output"};
    }
    return CannotWrite(path, e);
  }
  if (fd.close() != 0) return CannotWrite(path, errno);
  return made;
}

}  // namespace

platform::Outcome<bool> WriteFileAsMade(const std::filesystem::path& path,
                                        const OutputMaker& make) {
  if (auto refused = RefuseOwnedName(path); !refused) return refused.failure();
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    if (errno != ENOENT) return CannotWrite(path, errno);
    return ReplacePlainFile(path, make);
  }
  if (S_ISREG(entry.st_mode)) return ReplacePlainFile(path, make);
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
  if (!S_ISREG(target.st_mode)) return WriteIntoDevice(path, make);
  // A link to a plain file: that file is replaced and the link stays, unless the file is
  // one the programs own.
  std::error_code ec;
  const std::filesystem::path linked = std::filesystem::canonical(path, ec);
  if (ec) return CannotWrite(path, ec.value());
  if (auto refused = RefuseOwnedName(linked); !refused) {
    return platform::Failure{path.string() + " is a link to " + linked.string() + "; " +
                             refused.message()};
  }
  return ReplacePlainFile(linked, make);
}

platform::Outcome<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  const auto written = WriteFileAsMade(path, [&](Output& out) {
    out << bytes;
    return true;
  });
  if (!written) return written.failure();
  return {};
}

int DeliverOutput(const Invocation& run, const OutputMaker& make) {
  if (!run.options.outputFile) {
    std::ostream& stream = run.console.out;
    Output out([&](std::string_view piece) {
      stream.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      return stream ? 0 : EIO;
    });
    const bool made = make(out);
    if (out.finish() != 0 || !stream.flush()) {
      run.console.err << "xfer4: cannot write to standard output\n";
      return kExitFailure;
    }
    return made ? kExitOk : kExitFailure;
  }
  const std::filesystem::path path = run.console.workingDir / *run.options.outputFile;
  const platform::Outcome<bool> written = WriteFileAsMade(path, make);
  if (!written) {
    run.console.err << "xfer4: " << written.message() << "\n";
    return kExitFailure;
  }
  return *written ? kExitOk : kExitFailure;
}

int DeliverOutput(const Invocation& run, std::string_view bytes) {
  return DeliverOutput(run, [&](Output& out) {
    out << bytes;
    return true;
  });
}

}  // namespace xfer
