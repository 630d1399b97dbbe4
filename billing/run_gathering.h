// What brelo4's billing run works on: the roster's children with their accounts and rates,
// the visits of the attendance seam and the day care's billing setup, for one period.
#pragma once

#include <string>
#include <vector>

#include "ledger/account.h"
#include "ledger/bill_run.h"
#include "records/attendance_record.h"
#include "records/child_record.h"

namespace billing {

// The run's children: each family's children in the family's order, then the children in
// no family in the order given. A child whose rate is neither HOURLY nor WEEKLY, or whose
// rate no short decimal gives, is not billed and is named in `notBilled`.
struct RunChildren {
  std::vector<ledger::RunChild> children;
  std::vector<std::string> notBilled;
};
RunChildren RunChildrenOf(const std::vector<records::ChildRecord>& roster,
                          const ledger::Ledger& ledger);

// A visit as the run counts it: closed, open (never signed out, or still here), flagged for
// the office's look, or voided.
ledger::RunVisit RunVisitOf(const records::Visit& visit);

}  // namespace billing
