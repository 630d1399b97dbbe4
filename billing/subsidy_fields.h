// A child's subsidy as the office types it on the child's account: the payer, the amount
// (a week's, an hour's, or a percent), per week, hour or percent, from and through.
#pragma once

#include <string>
#include <vector>

#include "ledger/billing.h"
#include "platform/outcome.h"

namespace billing {

// "COUNTY  110.00 a week  from 03/01/2024", "... through 06/30/2024", "50.00 % of tuition".
std::string SubsidyText(const ledger::Subsidy& subsidy);

// The subsidy of `child` paid by `payer` that the fields give: the amount ("110.00"), the
// per ("week", "hour", "percent", in any case), from and through as a date's picture
// digits (through blank: open-ended); or the box's message of what is wrong.
struct SubsidyFields {
  std::string amount, per, from, through;
};
platform::Outcome<ledger::Subsidy> SubsidyOfFields(const std::string& child,
                                                   const std::string& payer,
                                                   const SubsidyFields& fields);

}  // namespace billing
