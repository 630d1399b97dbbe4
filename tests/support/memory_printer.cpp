/*
 * Written bytes gather both in the open job and in a total over all jobs. Ending a job moves the
 * open bytes to the finished ones and abandoning it drops them, while the total keeps them either
 * way.
 */
#include "tests/support/memory_printer.h"

#include <algorithm>
#include <utility>

namespace testing_support {

void MemoryPrinter::setStatus(std::uint8_t status) {
  setStatusSequence({status});
}

void MemoryPrinter::setStatusSequence(std::vector<std::uint8_t> statuses) {
  // The list is never left empty, because status() counts back from its size.
  statuses_ = statuses.empty() ? std::vector<std::uint8_t>{0x90} : std::move(statuses);
  nextStatus_ = 0;
}

void MemoryPrinter::failWritesAfter(std::size_t bytes) {
  writeBudget_ = bytes;
}

void MemoryPrinter::failBeginJob(std::optional<platform::Failure> problem) {
  beginFailure_ = std::move(problem);
}

std::uint8_t MemoryPrinter::status() {
  ++statusQueries_;
  // The index stops at the size and is held to the last byte: 10h, 90h answers 10h, 90h, 90h.
  const std::uint8_t s = statuses_[std::min(nextStatus_, statuses_.size() - 1)];
  if (nextStatus_ < statuses_.size()) ++nextStatus_;
  return s;
}

platform::Outcome<> MemoryPrinter::beginJob() {
  ++begun_;
  open_.clear();
  // The failure stays set until failBeginJob is called with none; the attempt is counted all the
  // same.
  if (beginFailure_) return *beginFailure_;
  inJob_ = true;
  return {};
}

platform::Outcome<> MemoryPrinter::write(std::string_view bytes) {
  std::string_view taken = bytes;
  // The budget runs on across jobs. With 5 bytes left, writes of 3 and 4 take 3 and 2, and the
  // second fails.
  if (writeBudget_) taken = bytes.substr(0, std::min(bytes.size(), *writeBudget_));
  open_.append(taken);
  all_.append(taken);
  if (writeBudget_) {
    *writeBudget_ -= taken.size();
    if (taken.size() < bytes.size()) return platform::Failure{std::string(kWriteFailure)};
  }
  return {};
}

platform::Outcome<> MemoryPrinter::endJob() {
  jobs_.push_back(std::move(open_));
  open_.clear();
  inJob_ = false;
  return {};
}

void MemoryPrinter::abandonJob() {
  ++abandoned_;
  open_.clear();
  inJob_ = false;
}

}  // namespace testing_support
