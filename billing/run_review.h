// What the office changes of a billing run before it is posted: children left out of the
// run, and charges typed over (kept as typed, with the worked-out value beside them). The
// review is applied to the run as it is worked out, also again on the ledger as it stands
// when the run is posted.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ledger/bill_run.h"

namespace billing {

// A line of a run, told apart from the others of the same run: what it bills, for whom.
struct LineKey {
  std::string account;
  std::string child;
  ledger::ChargeKind kind = ledger::ChargeKind::Tuition;
  ledger::CalendarDate from, through;
  bool payerPart = false;
  auto operator<=>(const LineKey&) const = default;
};
LineKey KeyOf(const ledger::RunLine& line);

struct RunReview {
  std::set<std::string> leftOut;           // children, by name
  std::map<LineKey, ledger::Money> typed;  // the amounts typed over
};

// The run as reviewed: the lines of children left out gone (and their posted charges not
// reversed), the amounts typed over in place of the worked-out ones, the total of what is
// left. A typed-over line that is posted already keeps its posted amount.
ledger::BillRun Reviewed(ledger::BillRun run, const RunReview& review);

// The lines of the review list, one per line of `run` (the run as worked out): child,
// kind, text, amount, and a note: "left out", "was 73.13" (typed over), "posted",
// "changed".
std::vector<std::string> ReviewLines(const ledger::BillRun& run, const RunReview& review);
// The heading over those lines.
std::string ReviewHeading();

// "Open, not billed: SMITH Amy 03/27/2024, ..." (empty when there is none), cut to `width`.
std::string LeftOutText(const std::string& said, const std::vector<ledger::LeftOutVisit>& visits,
                        std::size_t width);

}  // namespace billing
