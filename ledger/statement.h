// An account's statement for a period: the balance it opened with, every entry of the
// period with the balance after it, and the balance it closed with (the next period's
// opening).
#pragma once

#include <span>
#include <vector>

#include "ledger/balance.h"

namespace ledger {

struct Statement {
  Money opening;  // of the entries dated before `from`
  std::vector<BalanceLine> lines;
  Money closing;
  // The deposit held apart at the start and at the end, signed as a balance is.
  Money openingDeposit;
  Money closingDeposit;
};

// The lines point into `entries`, which must outlive the statement.
Statement StatementOf(std::span<const Entry> entries, const CalendarDate& from,
                      const CalendarDate& through);

}  // namespace ledger
