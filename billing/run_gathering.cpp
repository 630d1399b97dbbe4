#include "billing/run_gathering.h"

#include "records/bill_run_inputs.h"
#include "records/child_names.h"
#include "records/child_rate.h"

namespace billing {

ledger::RunInputs RunInputsOf(const std::vector<records::ChildRecord>& roster,
                              const std::vector<records::Visit>& visits,
                              const ledger::Ledger& ledger, const platform::CalendarDate& from,
                              const platform::CalendarDate& through,
                              const platform::CalendarDate& today) {
  ledger::RunInputs inputs;
  inputs.from = from;
  inputs.through = through;
  inputs.children = records::RunChildrenOf(roster, ledger.families, from, through);
  inputs.visits = records::RunVisitsOf(visits, inputs.children, from, through, today);
  inputs.setup = ledger.setup;
  return inputs;
}

std::vector<std::string> NotBilled(const std::vector<records::ChildRecord>& roster) {
  std::vector<std::string> names;
  for (const records::ChildRecord& child : roster)
    if (records::RatePerOf(child) == records::RatePer::Other ||
        !records::RateDecimal(child.rateAmount()))
      names.push_back(records::NameKey(child));
  return names;
}

}  // namespace billing
