#include "platform/printer.h"

#include <utility>

namespace platform {

namespace {

struct StatusMeaning {
  std::uint8_t bit;
  bool whenSet;
  const char* text;
};
constexpr StatusMeaning kStatusMeanings[] = {
    {status::Selected, false, "off line"},
    {status::PaperOut, true, "out of paper"},
    {status::IoError, true, "printer error"},
    {status::NotBusy, false, "busy"},
};

}  // namespace

std::string StatusText(std::uint8_t status) {
  std::string text;
  for (const StatusMeaning& m : kStatusMeanings) {
    if (((status & m.bit) != 0) != m.whenSet) continue;
    if (!text.empty()) text += ", ";
    text += m.text;
  }
  return text;
}

PrinterStream::PrinterStream(std::unique_ptr<PrinterPort> port) : port_(std::move(port)) {}

bool PrinterStream::ready() {
  lastStatus_ = port_->status();
  return StatusReady(lastStatus_);
}

std::string PrinterStream::notReadyText() const {
  std::string reason = port_->notReadyReason();
  if (reason.empty()) reason = StatusText(lastStatus_);
  return port_->name() + ": " + reason;
}

void PrinterStream::beginJob() {
  if (inJob_) abandonJob();
  failure_.clear();
  deliveryNote_.clear();
  inJob_ = true;
  failure_ = port_->beginJob();
}

void PrinterStream::write(std::string_view text) {
  if (text.empty()) return;
  if (!inJob_) beginJob();
  if (failed()) return;
  failure_ = port_->write(text);
}

void PrinterStream::writeChar(char c) {
  write(std::string_view(&c, 1));
}

void PrinterStream::endLine() {
  write("\r\n");
}

void PrinterStream::formFeed() {
  write("\f\r\n");
  if (!inJob_) return;
  inJob_ = false;
  if (failed()) {
    port_->abandonJob();
    return;
  }
  failure_ = port_->endJob();
  if (!failed()) deliveryNote_ = "Sent to " + port_->name();
}

void PrinterStream::abandonJob() {
  if (!inJob_) return;
  inJob_ = false;
  port_->abandonJob();
}

}  // namespace platform
