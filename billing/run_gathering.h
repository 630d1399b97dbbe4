// What brelo4's billing run works on: the roster's children with their accounts and rates,
// the visits of the attendance seam and the ledger's billing setup, for one period, as
// xfer4's run reads them; and the children it cannot bill, named for the office.
#pragma once

#include <string>
#include <vector>

#include "ledger/account.h"
#include "ledger/bill_run.h"
#include "records/attendance_record.h"
#include "records/child_record.h"

namespace billing {

// The run's inputs from the records and the ledger as it is: its families order the
// children, its setup gives the fees and the payers' parts.
ledger::RunInputs RunInputsOf(const std::vector<records::ChildRecord>& roster,
                              const std::vector<records::Visit>& visits,
                              const ledger::Ledger& ledger, const platform::CalendarDate& from,
                              const platform::CalendarDate& through,
                              const platform::CalendarDate& today);

// The roster's children a run does not bill for want of a rate it can bill: a Rate Per
// neither HOURLY nor WEEKLY, or a rate no short decimal gives.
std::vector<std::string> NotBilled(const std::vector<records::ChildRecord>& roster);

}  // namespace billing
