/*
 * Walks the roster in order and collects the name key of each child failing either rate test; an
 * empty result means no child failed.
 */
#include "billing/run_gathering.h"

#include "records/child_names.h"
#include "records/child_rate.h"

namespace billing {

std::vector<std::string> NotBilled(const std::vector<records::ChildRecord>& roster) {
  std::vector<std::string> names;
  for (const records::ChildRecord& child : roster)
    if (records::RatePerOf(child) == records::RatePer::Other ||
        !records::RateDecimal(child.rateAmount()))
      names.push_back(records::NameKey(child));
  return names;
}

}  // namespace billing
