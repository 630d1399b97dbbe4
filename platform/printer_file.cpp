// A plain file as the printer: every job is appended to it. A regular file is always
// ready; a pipe or device named as the file is ready while something takes its data, and
// is opened and written without waiting on it.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/printer_ports.h"
#include "platform/printer_write.h"

namespace platform {

namespace {

bool IsRegularOrMissing(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

class FilePort : public PrinterPort {
 public:
  FilePort(std::filesystem::path path, std::string name, std::chrono::milliseconds stallLimit)
      : path_(std::move(path)), name_(std::move(name)), stallLimit_(stallLimit) {}

  std::uint8_t status() override {
    reason_.clear();
    if (IsRegularOrMissing(path_)) return status::Ready;
    // The target stays open for the job, so that a reader does not see it end before it
    // has begun.
    if (!fd_.ok()) {
      if (const Outcome<> opened = open(); !opened) return notReady(opened.message());
    }
    const Outcome<> takes = TakesData(fd_, stallLimit_);
    return takes ? status::Ready : notReady(takes.message());
  }

  Outcome<> beginJob() override {
    if (fd_.ok()) return {};
    if (const Outcome<> opened = open(); !opened) return problem("could not be opened", opened);
    return {};
  }

  Outcome<> write(std::string_view bytes) override {
    if (!fd_.ok()) return problem("is not open", Failure{ErrorText(EBADF)});
    if (const Outcome<> written = WriteAllBytes(fd_.get(), bytes, stallLimit_); !written) {
      fd_.reset();
      return problem("could not be written", written);
    }
    return {};
  }

  Outcome<> endJob() override {
    if (fd_.close() != 0) return problem("could not be written", Failure{ErrorText(errno)});
    return {};
  }

  void abandonJob() override { fd_.reset(); }
  std::string name() const override { return name_; }
  std::string notReadyReason() const override { return reason_; }

 private:
  Outcome<> open() {
    Outcome<UniqueFd> opened = OpenPrinterTarget(path_, O_APPEND | O_CREAT);
    if (!opened) return opened.failure();
    fd_ = std::move(*opened);
    return {};
  }
  std::uint8_t notReady(std::string reason) {
    reason_ = std::move(reason);
    return status::NotBusy | status::IoError;
  }
  Failure problem(const char* what, const Outcome<>& step) const {
    return {"The printer file " + path_.string() + " " + what + ": " + step.message() + "."};
  }

  std::filesystem::path path_;
  std::string name_;
  std::chrono::milliseconds stallLimit_;
  UniqueFd fd_;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenFilePrinter(std::filesystem::path path, std::string name,
                                             std::chrono::milliseconds stallLimit) {
  return std::make_unique<FilePort>(std::move(path), std::move(name), stallLimit);
}

}  // namespace platform
