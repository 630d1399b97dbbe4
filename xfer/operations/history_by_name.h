// The payment history found by name without holding it: its file is read once for the
// runs of entries under one name (close-year closes each child's entries together), and a
// child's entries are read from the file when they are wanted, together with those of the
// names after it, a mebibyte of entries at a time (the names are asked for in order).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/payment_history.h"
#include "xfer/access/reading.h"
#include "xfer/operations/payments.h"

namespace xfer {

class HistoryByName {
 public:
  // Throws a data file Failure as ReadHistory does; no file is an empty history.
  explicit HistoryByName(const Reading& reading);
  // The entries under the name (CP437 as stored, without trailing spaces), in file order.
  std::vector<records::HistoryRecord> of(std::string_view name) const;

 private:
  struct Run {
    std::uint32_t name;  // in names_
    std::uint32_t first, count;
  };
  // Reads the entries of runs_ from `first` on, at least up to `end`, into ahead_.
  void readAhead(std::size_t first, std::size_t end) const;

  const StoredFile* file_ = nullptr;
  std::vector<std::string> names_;
  std::vector<Run> runs_;  // by name, then in file order
  // The entries of the runs from aheadFirst_ up to aheadEnd_, run after run.
  mutable std::vector<records::HistoryRecord> ahead_;
  mutable std::vector<std::size_t> aheadAt_;  // where each of those runs begins in ahead_
  mutable std::size_t aheadFirst_ = 0, aheadEnd_ = 0;
};

// Every payment of the child in the order entered (as PaymentsOf gives them), its entries of
// the history read from the file.
std::vector<Payment> PaymentsOfChild(const HistoryByName& history,
                                     const records::ChildRecord& child);

}  // namespace xfer
