// A printer device (/dev/lp0, /dev/usb/lp0): opened once and kept open, as the kernel lets
// only one program hold a parallel printer; its status comes from the LPGETSTATUS ioctl.
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_io.h"
#include "platform/printer_ports.h"

namespace platform {

namespace {

bool IsUsbPrinter(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  return (ec ? path : real).parent_path() == "/dev/usb";
}

class DevicePort : public PrinterPort {
 public:
  explicit DevicePort(std::filesystem::path path)
      : path_(std::move(path)), usb_(IsUsbPrinter(path_)) {}
  ~DevicePort() override { closeDevice(); }

  std::uint8_t status() override {
    if (!openDevice()) return status::NotBusy | status::IoError;
    int bits = 0;
    if (::ioctl(device_.get(), LPGETSTATUS, &bits) != 0) {
      // Devices without a status line (a serial port, say) are taken to be ready.
      if (errno == ENOTTY || errno == EINVAL) return status::Ready;
      closeDevice();
      return status::NotBusy | status::IoError;
    }
    return usb_ ? StatusFromUsbPort(bits) : StatusFromParallelPort(bits);
  }

  std::string beginJob() override {
    if (!openDevice()) return problem("could not be opened", openError_);
    return {};
  }

  std::string write(std::string_view bytes) override {
    if (!openDevice()) return problem("could not be opened", openError_);
    if (const int error = WriteAll(device_, bytes)) {
      // A device that went away (unplugged) is opened afresh for the next job.
      closeDevice();
      return problem("did not take the data", error);
    }
    return {};
  }

  std::string endJob() override { return {}; }
  void abandonJob() override {}

 private:
  bool openDevice() {
    if (device_.ok()) return true;
    device_.reset(::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!device_.ok()) {
      openError_ = errno;
      return false;
    }
    // A parallel printer that goes off line or runs out of paper then fails the write
    // instead of holding the program until it is back.
    if (!usb_) ::ioctl(device_.get(), LPABORT, 1);
    return true;
  }
  void closeDevice() { device_.reset(); }
  std::string problem(const char* what, int error) const {
    return "The printer " + path_.string() + " " + what + ": " + std::strerror(error) + ".";
  }

  std::filesystem::path path_;
  bool usb_;
  UniqueFd device_;
  int openError_ = 0;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenDevicePrinter(std::filesystem::path path) {
  return std::make_unique<DevicePort>(std::move(path));
}

}  // namespace platform
