#include "billing/run_gathering.h"

#include <algorithm>
#include <set>

#include "billing/hourly_charge.h"
#include "billing/invoice.h"
#include "records/child_names.h"
#include "records/visit_standing.h"

namespace billing {

namespace {

// The child as the run bills it, or none when its rate cannot be billed.
std::optional<ledger::RunChild> Billable(const records::ChildRecord& child, std::string account,
                                         int order) {
  if (!IsHourly(child) && !IsWeekly(child)) return std::nullopt;
  const auto rate = RateDecimal(RateOf(child));
  if (!rate) return std::nullopt;
  return ledger::RunChild{records::NameKey(child), std::move(account), order, IsHourly(child),
                          *rate};
}

}  // namespace

RunChildren RunChildrenOf(const std::vector<records::ChildRecord>& roster,
                          const ledger::Ledger& ledger) {
  RunChildren run;
  std::set<std::string> placed;
  const auto take = [&](const records::ChildRecord& child, const std::string& account, int order) {
    const std::string name = records::NameKey(child);
    placed.insert(name);
    if (auto billed = Billable(child, account, order))
      run.children.push_back(std::move(*billed));
    else
      run.notBilled.push_back(name);
  };
  for (const ledger::Family& family : ledger.families) {
    int order = 0;
    for (const std::string& member : family.children) {
      const auto found = std::find_if(roster.begin(), roster.end(), [&](const auto& child) {
        return records::NameKey(child) == member;
      });
      // A child of the family who left is no current child: the family's order counts
      // those who are.
      if (found != roster.end()) take(*found, family.name, order++);
    }
  }
  for (const records::ChildRecord& child : roster)
    if (!placed.contains(records::NameKey(child))) take(child, records::NameKey(child), 0);
  return run;
}

ledger::RunVisit RunVisitOf(const records::Visit& visit) {
  ledger::RunVisit run;
  run.child = visit.childName;
  run.inDate = visit.in.date;
  run.inMinute = visit.in.minute;
  if (visit.out) {
    run.outDate = visit.out->date;
    run.outMinute = visit.out->minute;
  }
  // A visit still open is not billed, whether or not it began today.
  run.state = visit.voided               ? ledger::VisitState::Voided
              : visit.here()             ? ledger::VisitState::Open
              : records::Billable(visit) ? ledger::VisitState::Closed
                                         : ledger::VisitState::Flagged;
  return run;
}

}  // namespace billing
