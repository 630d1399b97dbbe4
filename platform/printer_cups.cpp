// A CUPS queue as the printer. Its readiness comes from the queue's state; each job is one
// raw CUPS job on a connection of its own, created with the job's first bytes and streamed
// as they are written. libcups finds the server as it always does (CUPS_SERVER, client.conf).
#include <cups/cups.h>

#include <cstring>

#include "platform/printer_ports.h"

namespace platform {

namespace {

constexpr const char* kJobTitle = "BRELO 4";

constexpr int kConnectTimeoutMs = 5000;

bool ServerReachable() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kConnectTimeoutMs, nullptr);
  if (!http) return false;
  httpClose(http);
  return true;
}

struct DestLookup {
  cups_dest_t* dest = nullptr;
  ~DestLookup() {
    if (dest) cupsFreeDests(1, dest);
  }
};

class CupsPort : public PrinterPort {
 public:
  explicit CupsPort(std::string queue) : queue_(std::move(queue)) {}
  ~CupsPort() override { abandonJob(); }

  std::uint8_t status() override {
    DestLookup found;
    found.dest = lookUp();
    if (!found.dest) {
      // No server to ask: not ready. A server without the queue: the job's start says so.
      return ServerReachable() ? status::Ready : status::NotBusy | status::IoError;
    }
    const char* state = option(found.dest, "printer-state");
    const char* reasons = option(found.dest, "printer-state-reasons");
    const char* accepting = option(found.dest, "printer-is-accepting-jobs");
    return StatusFromCupsState(state ? std::atoi(state) : 3, reasons ? reasons : "",
                               !accepting || std::strcmp(accepting, "false") != 0);
  }

  std::string beginJob() override {
    abandonJob();
    DestLookup found;
    found.dest = lookUp();
    if (!found.dest) {
      if (!ServerReachable())
        return std::string("The print server ") + cupsServer() + " cannot be reached.";
      return queue_.empty() ? "CUPS has no default printer; name a queue in Printer.400."
                            : "CUPS has no printer named " + queue_ + ".";
    }
    name_ = found.dest->name;
    return {};
  }

  std::string write(std::string_view bytes) override {
    if (!http_) {
      if (std::string problem = startJob(); !problem.empty()) return problem;
    }
    if (cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
        httpFlushWrite(http_) < 0) {
      return "The print job could not be sent to " + name_ + ": " + lastError() + ".";
    }
    return {};
  }

  std::string endJob() override {
    if (!http_) return {};
    const ipp_status_t result = cupsFinishDocument(http_, name_.c_str());
    httpClose(http_);
    http_ = nullptr;
    jobId_ = 0;
    if (result > IPP_STATUS_OK_EVENTS_COMPLETE) {
      return "CUPS did not accept the print job for " + name_ + ": " + lastError() + ".";
    }
    return {};
  }

  void abandonJob() override {
    if (!http_) return;
    httpClose(http_);
    http_ = nullptr;
    if (jobId_ > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, name_.c_str(), jobId_, 0);
    jobId_ = 0;
  }

 private:
  cups_dest_t* lookUp() const {
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
  }
  static const char* option(const cups_dest_t* dest, const char* name) {
    return cupsGetOption(name, dest->num_options, dest->options);
  }
  static std::string lastError() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : "no reason given";
  }

  std::string startJob() {
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                         nullptr);
    if (!http_) return "The print server cannot be reached.";
    jobId_ = cupsCreateJob(http_, name_.c_str(), kJobTitle, 0, nullptr);
    if (jobId_ <= 0) {
      std::string problem = "CUPS refused a print job for " + name_ + ": " + lastError() + ".";
      abandonJob();
      return problem;
    }
    if (cupsStartDocument(http_, name_.c_str(), jobId_, kJobTitle, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      std::string problem = "The print job for " + name_ + " could not start: " + lastError() + ".";
      abandonJob();
      return problem;
    }
    return {};
  }

  std::string queue_;
  std::string name_;
  http_t* http_ = nullptr;
  int jobId_ = 0;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenCupsPrinter(std::string queue) {
  return std::make_unique<CupsPort>(std::move(queue));
}

}  // namespace platform
