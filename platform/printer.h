// The printer: a port that reports a PC-style status byte and takes raw bytes, and the
// stream that print jobs write through. A job runs from its readiness check to its
// closing form feed; every byte reaches the port unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/outcome.h"

namespace platform {

// Status bytes: bit 7 not busy, bit 5 paper out, bit 4 selected, bit 3 I/O error.
namespace status {
constexpr std::uint8_t NotBusy = 0x80;
constexpr std::uint8_t Acknowledge = 0x40;
constexpr std::uint8_t PaperOut = 0x20;
constexpr std::uint8_t Selected = 0x10;
constexpr std::uint8_t IoError = 0x08;
constexpr std::uint8_t Ready = NotBusy | Selected;
}  // namespace status

// Ready exactly when (status AND B8h) = 90h.
constexpr bool StatusReady(std::uint8_t status) {
  return (status & 0xB8) == 0x90;
}

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // The status byte: bit 7 not busy, bit 5 paper out, bit 4 selected, bit 3 I/O error.
  virtual std::uint8_t status() = 0;
  virtual Outcome<> beginJob() = 0;
  virtual Outcome<> write(std::string_view bytes) = 0;
  virtual Outcome<> endJob() = 0;
  // Drops a job that was begun but will not be finished.
  virtual void abandonJob() = 0;
  // The name the user knows the printer by: "LPT1.PRN", "queue front-desk", "/dev/usb/lp0".
  virtual std::string name() const = 0;
  // Why the last status() was not ready, in words; empty when the status byte says it all.
  virtual std::string notReadyReason() const { return {}; }
};

// What a status byte that is not ready means, in words ("off line", "out of paper").
std::string StatusText(std::uint8_t status);

class PrinterStream {
 public:
  explicit PrinterStream(std::unique_ptr<PrinterPort> port);

  PrinterPort& port() { return *port_; }
  // Asks the port; when it is not ready, the failure names the printer and says why.
  Outcome<> ready();

  void beginJob();
  void write(std::string_view text);  // only its own characters
  void writeChar(char c);
  void endLine();   // CR LF
  void formFeed();  // character 12, CR LF, and the end of the job
  void abandonJob();

  // How the job has gone so far: after its first failure nothing more is sent until the
  // next job begins.
  const Outcome<>& job() const { return job_; }

  // "Sent to NAME" once a job has reached the printer whole; taking it clears it, so it is
  // told once, and a job that fails clears it too.
  std::string takeDeliveryNote() { return std::exchange(deliveryNote_, {}); }
  // What the bottom line says instead when a job was left unprinted on purpose.
  void noteUndelivered(std::string note) { deliveryNote_ = std::move(note); }

 private:
  std::unique_ptr<PrinterPort> port_;
  Outcome<> job_;
  std::string deliveryNote_;
  bool inJob_ = false;
};

}  // namespace platform
