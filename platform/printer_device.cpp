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
    if (const Outcome<> opened = openDevice(); !opened) return notReady(opened.message());
    int bits = 0;
    if (::ioctl(fd_.get(), LPGETSTATUS, &bits) != 0) {
      if (errno == ENOTTY || errno == EINVAL) return statusWithoutStatusLine();
      fd_.reset();
      return notReady(ErrorText(errno));
    }
    return usb_ ? StatusFromUsbPort(bits) : StatusFromParallelPort(bits);
  }

  Outcome<> beginJob() override {
    if (const Outcome<> opened = openDevice(); !opened)
      return problem("could not be opened", opened);
    return {};
  }

  Outcome<> write(std::string_view bytes) override {
    if (const Outcome<> opened = openDevice(); !opened)
      return problem("could not be opened", opened);
    if (const Outcome<> written = WriteAllBytes(fd_.get(), bytes, stallLimit_); !written) {
      // A device that went away (unplugged) is opened afresh for the next job.
      fd_.reset();
      return problem("did not take the data", written);
    }
    return {};
  }

  Outcome<> endJob() override { return {}; }
  void abandonJob() override {}
  std::string name() const override { return name_; }
  std::string notReadyReason() const override { return reason_; }

 private:
  // A device without a status line (a serial port, a pipe) is ready while it takes data.
  std::uint8_t statusWithoutStatusLine() {
    const Outcome<> takes = TakesData(fd_, stallLimit_);
    return takes ? status::Ready : notReady(takes.message());
  }
  Outcome<> openDevice() {
    if (fd_.ok()) return {};
    Outcome<UniqueFd> opened = OpenPrinterTarget(path_, 0);
    if (!opened) return opened.failure();
    fd_ = std::move(*opened);
    // A parallel printer that goes off line or runs out of paper then fails the write
    // instead of holding the program until it is back.
    if (!usb_) ::ioctl(fd_.get(), LPABORT, 1);
    return {};
  }
  std::uint8_t notReady(std::string reason) {
    reason_ = std::move(reason);
    return status::NotBusy | status::IoError;
  }
  Failure problem(const char* what, const Outcome<>& step) const {
    return {"The printer " + path_.string() + " " + what + ": " + step.message() + "."};
  }

  std::filesystem::path path_;
  std::string name_;
  bool usb_;
  std::chrono::milliseconds stallLimit_;
  UniqueFd fd_;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenDevicePrinter(std::filesystem::path path, std::string name,
                                               std::chrono::milliseconds stallLimit) {
  return std::make_unique<DevicePort>(std::move(path), std::move(name), stallLimit);
}

}  // namespace platform
