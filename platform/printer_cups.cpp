// A CUPS queue as the printer. Its readiness comes from the queue's state; each job is one
// raw CUPS job on a connection of its own, created with the job's first bytes and streamed
// as they are written. libcups is loaded at the first query, and finds the server as it
// always does (CUPS_SERVER, client.conf).
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/cups_library.h"
#include "platform/printer_ports.h"

namespace platform {

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kJobTimeoutMs = 30000;

class CupsPort : public PrinterPort {
 public:
  CupsPort(std::string queue, std::string jobTitle, std::string library)
      : queue_(std::move(queue)),
        jobTitle_(std::move(jobTitle)),
        libraryName_(std::move(library)) {}
  ~CupsPort() override { abandonJob(); }

  std::uint8_t status() override {
    reason_.clear();
    // Without the library the job starts and fails at once with the reason: waiting at
    // the printer would not mend it.
    if (!load()) return status::Ready;
    const Dest found(*cups_, lookUp());
    if (!found.dest) {
      // No server to ask: not ready. A server without the queue: the job's start says so.
      if (serverReachable()) return status::Ready;
      reason_ = unreachable();
      return status::NotBusy | status::IoError;
    }
    const char* state = option(found.dest, "printer-state");
    const char* reasons = option(found.dest, "printer-state-reasons");
    const char* accepting = option(found.dest, "printer-is-accepting-jobs");
    QueueCondition condition =
        CupsQueueCondition(state ? std::atoi(state) : 3, reasons ? reasons : "",
                           !accepting || std::strcmp(accepting, "false") != 0);
    reason_ = std::move(condition.reason);
    return condition.status;
  }

  Outcome<> beginJob() override {
    abandonJob();
    if (!load()) return *loadProblem_;
    const Dest found(*cups_, lookUp());
    if (!found.dest) {
      if (!serverReachable()) return Failure{"The " + unreachable() + "."};
      return Failure{queue_.empty() ? "CUPS has no default printer; name a queue in Printer.400."
                                    : "CUPS has no printer named " + queue_ + "."};
    }
    destName_ = found.dest->name;
    return {};
  }

  Outcome<> write(std::string_view bytes) override {
    if (!http_) {
      if (Outcome<> started = startJob(); !started) return started;
    }
    if (cups_->cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
        cups_->httpFlushWrite(http_) < 0) {
      return Failure{"The print job could not be sent to " + destName_ + ": " + lastError() + "."};
    }
    return {};
  }

  Outcome<> endJob() override {
    if (!http_) return {};
    const ipp_status_t result = cups_->cupsFinishDocument(http_, destName_.c_str());
    cups_->httpClose(http_);
    http_ = nullptr;
    jobId_ = 0;
    if (result > IPP_STATUS_OK_EVENTS_COMPLETE) {
      return Failure{"CUPS did not accept the print job for " + destName_ + ": " + lastError() +
                     "."};
    }
    return {};
  }

  void abandonJob() override {
    if (!http_) return;
    cups_->httpClose(http_);
    http_ = nullptr;
    if (jobId_ > 0) cups_->cupsCancelJob2(CUPS_HTTP_DEFAULT, destName_.c_str(), jobId_, 0);
    jobId_ = 0;
  }

  std::string name() const override {
    if (!destName_.empty()) return "queue " + destName_;
    return queue_.empty() ? "the default CUPS queue" : "queue " + queue_;
  }
  std::string notReadyReason() const override { return reason_; }

 private:
  // A destination found by libcups, freed when it goes.
  struct Dest {
    Dest(const CupsLibrary& cups, cups_dest_t* found) : cups(cups), dest(found) {}
    ~Dest() {
      if (dest) cups.cupsFreeDests(1, dest);
    }
    Dest(const Dest&) = delete;
    Dest& operator=(const Dest&) = delete;
    const CupsLibrary& cups;
    cups_dest_t* dest;
  };

  // Loads libcups once; false (with the failure kept) when it cannot be loaded.
  bool load() {
    if (cups_) return true;
    if (loadProblem_) return false;
    const Outcome<CupsLibrary> loaded = LoadCupsLibrary(libraryName_);
    if (!loaded) {
      loadProblem_ = loaded.failure();
      return false;
    }
    cups_ = *loaded;
    return true;
  }

  http_t* connect(int timeoutMs) const {
    return cups_->httpConnect2(cups_->cupsServer(), cups_->ippPort(), nullptr, AF_UNSPEC,
                               cups_->cupsEncryption(), 1, timeoutMs, nullptr);
  }
  bool serverReachable() const {
    http_t* http = connect(kConnectTimeoutMs);
    if (!http) return false;
    cups_->httpClose(http);
    return true;
  }
  std::string unreachable() const {
    return std::string("print server ") + cups_->cupsServer() + " cannot be reached";
  }
  cups_dest_t* lookUp() const {
    return cups_->cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue_.empty() ? nullptr : queue_.c_str(),
                                   nullptr);
  }
  const char* option(const cups_dest_t* dest, const char* name) const {
    return cups_->cupsGetOption(name, dest->num_options, dest->options);
  }
  std::string lastError() const {
    const char* text = cups_->cupsLastErrorString();
    return text && *text ? text : "no reason given";
  }

  Outcome<> startJob() {
    http_ = connect(kJobTimeoutMs);
    if (!http_) return Failure{"The print server cannot be reached."};
    jobId_ = cups_->cupsCreateJob(http_, destName_.c_str(), jobTitle_.c_str(), 0, nullptr);
    if (jobId_ <= 0) {
      Failure problem{"CUPS refused a print job for " + destName_ + ": " + lastError() + "."};
      abandonJob();
      return problem;
    }
    if (cups_->cupsStartDocument(http_, destName_.c_str(), jobId_, jobTitle_.c_str(),
                                 CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
      Failure problem{"The print job for " + destName_ + " could not start: " + lastError() + "."};
      abandonJob();
      return problem;
    }
    return {};
  }

  std::string queue_;
  std::string jobTitle_;
  std::string libraryName_;
  std::optional<CupsLibrary> cups_;
  std::optional<Failure> loadProblem_;
  std::string destName_;
  std::string reason_;
  http_t* http_ = nullptr;
  int jobId_ = 0;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenCupsPrinter(std::string queue, std::string jobTitle,
                                             std::string library) {
  return std::make_unique<CupsPort>(std::move(queue), std::move(jobTitle), std::move(library));
}

}  // namespace platform
