// The printer: a port that reports a PC-style status byte and takes raw bytes, and the
// stream that print jobs write through. A job runs from its readiness check to its
// closing form feed; every byte reaches the port unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Ready exactly when (status AND B8h) = 90h.
constexpr bool StatusReady(std::uint8_t status) {
  return (status & 0xB8) == 0x90;
}

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // The status byte: bit 7 not busy, bit 5 paper out, bit 4 selected, bit 3 I/O error.
  virtual std::uint8_t status() = 0;
  // Returns an empty string on success, otherwise what went wrong, in words.
  virtual std::string beginJob() = 0;
  virtual std::string write(std::string_view bytes) = 0;
  virtual std::string endJob() = 0;
  // Drops a job that was begun but will not be finished.
  virtual void abandonJob() = 0;
};

class PrinterStream {
 public:
  explicit PrinterStream(std::unique_ptr<PrinterPort> port);

  PrinterPort& port() { return *port_; }
  bool ready() { return StatusReady(port_->status()); }

  void beginJob();
  void write(std::string_view text);  // only its own characters
  void writeChar(char c);
  void endLine();   // CR LF
  void formFeed();  // character 12, CR LF, and the end of the job
  void abandonJob();

  // After the first failure nothing more is sent until the next job begins.
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  std::unique_ptr<PrinterPort> port_;
  std::string failure_;
  bool inJob_ = false;
};

}  // namespace platform
