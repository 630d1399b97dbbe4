/*
 * Puts a printer's status into words and carries print output to its port one job at a time. A job
 * opens with beginJob or with the first non-empty write, and closes with formFeed or abandonJob.
 * The outcome of the latest step stays in job_, and once that is a failure, writes are dropped
 * until another job begins.
 */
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
    // Selected and NotBusy mean trouble when clear, the other two when set, so 0x20 gives "off
    // line, out of paper, busy".
    if (((status & m.bit) != 0) != m.whenSet) continue;
    if (!text.empty()) text += ", ";
    text += m.text;
  }
  return text;
}

PrinterStream::PrinterStream(std::unique_ptr<PrinterPort> port) : port_(std::move(port)) {}

Outcome<> PrinterStream::ready() {
  const std::uint8_t status = port_->status();
  if (StatusReady(status)) return {};
  std::string reason = port_->notReadyReason();
  if (reason.empty()) reason = StatusText(status);
  return Failure{port_->name() + ": " + reason};
}

void PrinterStream::beginJob() {
  if (inJob_) abandonJob();
  deliveryNote_.clear();
  inJob_ = true;
  job_ = port_->beginJob();
}

void PrinterStream::write(std::string_view text) {
  if (text.empty()) return;
  if (!inJob_) beginJob();
  if (!job_) return;
  job_ = port_->write(text);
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
  // A job that already failed is dropped without endJob, so job_ keeps the first failure.
  if (!job_) {
    port_->abandonJob();
    return;
  }
  job_ = port_->endJob();
  if (job_) deliveryNote_ = "Sent to " + port_->name();
}

void PrinterStream::abandonJob() {
  if (!inJob_) return;
  inJob_ = false;
  port_->abandonJob();
}

}  // namespace platform
