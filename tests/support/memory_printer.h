// A printer for tests: keeps the bytes of every job in memory, reports a status byte the
// test sets (or a sequence of them), and can be told to fail a job's writes part way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer.h"

namespace testing_support {

class MemoryPrinter : public platform::PrinterPort {
 public:
  // Every status query returns this byte (90h, ready, to begin with).
  void setStatus(std::uint8_t status);
  // Successive status queries return these bytes in turn; the last one then stays.
  void setStatusSequence(std::vector<std::uint8_t> statuses);
  // From now on writes take `bytes` more bytes in all, then fail.
  void failWritesAfter(std::size_t bytes);
  // The next beginJob fails with this message (none: it succeeds again).
  void failBeginJob(std::optional<platform::Failure> problem);

  // Jobs finished with endJob, in order.
  const std::vector<std::string>& jobs() const { return jobs_; }
  // The bytes of the job now open (empty when none is).
  const std::string& openJob() const { return open_; }
  // Every byte the port took, in every job, finished or not.
  const std::string& allBytes() const { return all_; }
  int statusQueries() const { return statusQueries_; }
  int jobsBegun() const { return begun_; }
  int jobsAbandoned() const { return abandoned_; }
  bool inJob() const { return inJob_; }

  std::uint8_t status() override;
  platform::Outcome<> beginJob() override;
  platform::Outcome<> write(std::string_view bytes) override;
  platform::Outcome<> endJob() override;
  void abandonJob() override;
  std::string name() const override { return std::string(kName); }

  static constexpr std::string_view kName = "the test printer";

  static constexpr std::string_view kWriteFailure = "The printer stopped taking data.";

 private:
  std::vector<std::uint8_t> statuses_{0x90};
  std::size_t nextStatus_ = 0;
  std::optional<std::size_t> writeBudget_;
  std::optional<platform::Failure> beginFailure_;
  std::vector<std::string> jobs_;
  std::string open_;
  std::string all_;
  int statusQueries_ = 0;
  int begun_ = 0;
  int abandoned_ = 0;
  bool inJob_ = false;
};

}  // namespace testing_support
