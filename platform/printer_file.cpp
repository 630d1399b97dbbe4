// A plain file as the printer: every job is appended to it. It is always ready.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_io.h"
#include "platform/printer_ports.h"

namespace platform {

namespace {

class FilePort : public PrinterPort {
 public:
  explicit FilePort(std::filesystem::path path) : path_(std::move(path)) {}
  ~FilePort() override { closeFile(); }

  std::uint8_t status() override { return status::Ready; }

  std::string beginJob() override {
    closeFile();
    file_.reset(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
    if (!file_.ok()) return problem("could not be opened", errno);
    return {};
  }

  std::string write(std::string_view bytes) override {
    if (!file_.ok()) return problem("is not open", EBADF);
    if (const int error = WriteAll(file_, bytes)) return problem("could not be written", error);
    return {};
  }

  std::string endJob() override {
    if (!file_.ok()) return {};
    if (file_.close() != 0) return problem("could not be written", errno);
    return {};
  }

  void abandonJob() override { closeFile(); }

 private:
  void closeFile() { file_.reset(); }
  std::string problem(const char* what, int error) const {
    return "The printer file " + path_.string() + " " + what + ": " + std::strerror(error) + ".";
  }

  std::filesystem::path path_;
  UniqueFd file_;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenFilePrinter(std::filesystem::path path) {
  return std::make_unique<FilePort>(std::move(path));
}

}  // namespace platform
