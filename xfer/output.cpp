/*
 * Delivers a command's result, fed piece by piece by a maker callback, to standard output or to a
 * named file. For a file, the pieces go to a temporary sibling, which is renamed over the target
 * once making, syncing and closing have succeeded. A maker that returns false leaves the target
 * file untouched and turns into a failure exit code. On standard output, pieces already sent
 * before that cannot be taken back.
 */
#include "xfer/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_io.h"
#include "platform/unique_fd.h"

namespace xfer {

bool IsDataFileName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& ch : extension) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return extension == ".400";
}

platform::Outcome<bool> WriteFileAsMade(const std::filesystem::path& path,
                                        const OutputMaker& make) {
  if (IsDataFileName(path)) {
    return platform::Failure{"refusing to write " + path.string() +
                             ": names ending in .400 are BRELO's data files; choose another name"};
  }
  // Being in the target's own folder keeps the rename within one file system: out.txt is built as
  // out.txt.xfer4-new.
  const std::filesystem::path temporary = path.string() + ".xfer4-new";
  platform::UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd.ok()) {
    return platform::Failure{"cannot create " + temporary.string() + ": " + std::strerror(errno)};
  }
  Output out([&](std::string_view piece) { return platform::WriteAll(fd, piece); });
  const bool made = make(out);
  // A write error outranks the maker's answer, so false is returned only when the output itself
  // had no error.
  int e = out.finish();
  if (e == 0 && !made) {
    std::remove(temporary.c_str());
    return false;
  }
  // The first error is kept and skips the steps after it. The sync comes before the rename so that
  // the new name does not appear ahead of its data.
  if (e == 0 && ::fsync(fd.get()) != 0) e = errno;
  if (e == 0 && fd.close() != 0) e = errno;
  if (e == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) e = errno;
  if (e != 0) {
    std::remove(temporary.c_str());
    return platform::Failure{"cannot write " + path.string() + ": " + std::strerror(e) +
                             "; nothing was written"};
  }
  return true;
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
  // An absolute file name replaces the working folder here instead of being appended to it.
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
