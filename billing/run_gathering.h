// The children brelo4's billing run cannot bill, named for the office (the run's inputs
// themselves are gathered as xfer4's are: records/bill_run_inputs.h).
#pragma once

#include <string>
#include <vector>

#include "records/child_record.h"

namespace billing {

// The roster's children a run does not bill for want of a rate it can bill: a Rate Per
// neither HOURLY nor WEEKLY, or a rate no short decimal gives.
std::vector<std::string> NotBilled(const std::vector<records::ChildRecord>& roster);

}  // namespace billing
