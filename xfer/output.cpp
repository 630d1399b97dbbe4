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

platform::Outcome<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  if (IsDataFileName(path)) {
    return platform::Failure{"refusing to write " + path.string() +
                             ": names ending in .400 are BRELO's data files; choose another name"};
  }
  const std::filesystem::path temporary = path.string() + ".xfer4-new";
  platform::UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd.ok()) {
    return platform::Failure{"cannot create " + temporary.string() + ": " + std::strerror(errno)};
  }
  if (const int e = platform::WriteAll(fd, bytes)) {
    std::remove(temporary.c_str());
    return platform::Failure{"cannot write " + path.string() + ": " + std::strerror(e) +
                             "; nothing was written"};
  }
  if (::fsync(fd.get()) != 0 || fd.close() != 0 ||
      std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string problem = std::strerror(errno);
    std::remove(temporary.c_str());
    return platform::Failure{"cannot write " + path.string() + ": " + problem +
                             "; nothing was written"};
  }
  return {};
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
