// Closing a year: every payment entry dated in the year or earlier leaves the child's
// record for the payment history, so that the 53 slots are free again for new invoices.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "records/child_record.h"
#include "records/payment_history.h"

namespace xfer {

struct ClosedChild {
  std::string name;  // as the screen shows it (UTF-8), without trailing spaces
  int moved = 0;
  int kept = 0;
};

struct YearClose {
  std::vector<records::HistoryRecord> moved;  // in record order, then slot order
  std::vector<ClosedChild> children;          // each child that gave up an entry
  std::vector<std::string> problems;          // entries or records left as they were, and why
};

// Moves out of each record every used slot whose entry date lies in `year` or earlier;
// the entries that stay move to the front in their order, the slots after them are blank,
// the payment count is theirs and the paid-to-date their sum. The balance owed stays. A
// record that gives up nothing keeps every byte; one whose payment count is out of range,
// or an entry whose date cannot be read, is left as it is and reported.
YearClose CloseYear(std::span<records::ChildRecord> children, int year);

}  // namespace xfer
