// A printer device (/dev/lp0, /dev/usb/lp0): opened once and kept open, as the kernel lets
// only one program hold a parallel printer; its status comes from the LPGETSTATUS ioctl.
// It is opened and written without waiting on it, so a device that blocks (or a pipe
// nobody reads) reads as not ready instead of holding the program.
#include <linux/lp.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "platform/printer_ports.h"
#include "platform/printer_write.h"

namespace platform {

namespace {

bool IsUsbPrinter(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  return (ec ? path : real).parent_path() == "/dev/usb";
}

class DevicePort : public PrinterPort {
 public:
  DevicePort(std::filesystem::path path, std::string name, std::chrono::milliseconds stallLimit)
      : path_(std::move(path)),
        name_(std::move(name)),
        usb_(IsUsbPrinter(path_)),
        stallLimit_(stallLimit) {}

  std::uint8_t status() override {
    reason_.clear();
    if (!openDevice()) return notReady(ErrorText(openError_));
    int bits = 0;
    if (::ioctl(fd_.get(), LPGETSTATUS, &bits) != 0) {
      if (errno == ENOTTY || errno == EINVAL) return statusWithoutStatusLine();
      fd_.reset();
      return notReady(ErrorText(errno));
    }
    return usb_ ? StatusFromUsbPort(bits) : StatusFromParallelPort(bits);
  }

  std::string beginJob() override {
    if (!openDevice()) return problem("could not be opened", openError_);
    return {};
  }

  std::string write(std::string_view bytes) override {
    if (!openDevice()) return problem("could not be opened", openError_);
    if (const int error = WriteAllBytes(fd_.get(), bytes, stallLimit_)) {
      // A device that went away (unplugged) is opened afresh for the next job.
      fd_.reset();
      return problem("did not take the data", error);
    }
    return {};
  }

  std::string endJob() override { return {}; }
  void abandonJob() override {}
  std::string name() const override { return name_; }
  std::string notReadyReason() const override { return reason_; }

 private:
  // A device without a status line (a serial port, a pipe) is ready while it takes data.
  std::uint8_t statusWithoutStatusLine() {
    std::string why = WhyNotTakingData(fd_, stallLimit_);
    return why.empty() ? status::Ready : notReady(std::move(why));
  }
  bool openDevice() {
    if (fd_.ok()) return true;
    OpenedTarget opened = OpenPrinterTarget(path_, 0);
    openError_ = opened.error;
    if (!opened.fd.ok()) return false;
    fd_ = std::move(opened.fd);
    // A parallel printer that goes off line or runs out of paper then fails the write
    // instead of holding the program until it is back.
    if (!usb_) ::ioctl(fd_.get(), LPABORT, 1);
    return true;
  }
  std::uint8_t notReady(std::string reason) {
    reason_ = std::move(reason);
    return status::NotBusy | status::IoError;
  }
  std::string problem(const char* what, int error) const {
    return "The printer " + path_.string() + " " + what + ": " + ErrorText(error) + ".";
  }

  std::filesystem::path path_;
  std::string name_;
  bool usb_;
  std::chrono::milliseconds stallLimit_;
  UniqueFd fd_;
  int openError_ = 0;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenDevicePrinter(std::filesystem::path path, std::string name,
                                               std::chrono::milliseconds stallLimit) {
  return std::make_unique<DevicePort>(std::move(path), std::move(name), stallLimit);
}

}  // namespace platform
