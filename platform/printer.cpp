#include "platform/printer.h"

#include <utility>

namespace platform {

PrinterStream::PrinterStream(std::unique_ptr<PrinterPort> port) : port_(std::move(port)) {}

void PrinterStream::beginJob() {
  if (inJob_) abandonJob();
  failure_.clear();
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
}

void PrinterStream::abandonJob() {
  if (!inJob_) return;
  inJob_ = false;
  port_->abandonJob();
}

}  // namespace platform
