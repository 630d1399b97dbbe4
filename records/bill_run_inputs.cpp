/*
 * Turns the roster, the visits and the ledger into the inputs of one billing run. The children to
 * bill are chosen and ordered first, and the visits are then matched to that list by name, so a
 * child left out takes its visits out too. Children are judged by the period itself, while visits
 * are taken from the day before its first week.
 */
#include "records/bill_run_inputs.h"

#include <algorithm>
#include <unordered_map>

#include "ledger/calendar_days.h"
#include "records/attendance_store.h"
#include "records/child_names.h"
#include "records/child_rate.h"
#include "records/visit_standing.h"

namespace records {

namespace {

// Whether the child is with the day care on some day of the period: begun by its end and
// not ended before its start.
bool Current(const ChildRecord& child, const platform::CalendarDate& from,
             const platform::CalendarDate& through) {
  // A date that cannot be read sets no limit on its side. Both ends count: a child whose end date
  // is `from` itself is still current.
  const auto start = platform::DigitsDate(child.get(child::startDate));
  const auto end = platform::DigitsDate(child.get(child::endDate));
  return (!start || *start <= through) && (!end || *end >= from);
}

ledger::VisitState StateOf(const Visit& visit, const platform::CalendarDate& today) {
  switch (StandingOf(visit, today)) {
    case Standing::Voided:
      return ledger::VisitState::Voided;
    // A run does not tell a child who is here now from a visit left open: both reach it as open.
    case Standing::Here:
    case Standing::Open:
      return ledger::VisitState::Open;
    case Standing::Flagged:
      return ledger::VisitState::Flagged;
    case Standing::Closed:
      break;
  }
  return ledger::VisitState::Closed;
}

}  // namespace

std::vector<ledger::RunChild> RunChildrenOf(const std::vector<ChildRecord>& roster,
                                            const std::vector<ledger::Family>& families,
                                            const platform::CalendarDate& from,
                                            const platform::CalendarDate& through) {
  std::vector<ledger::RunChild> children;
  // Counts up from 0 for each account, since a missing key starts as 0.
  std::unordered_map<std::string, int> placed;  // an account's next order
  std::vector<std::string> accounts;            // in the order first met
  for (const ChildRecord& record : roster) {
    const RatePer per = RatePerOf(record);
    const auto rate = RateDecimal(record.rateAmount());
    if (per == RatePer::Other || !rate || !Current(record, from, through)) continue;
    ledger::RunChild child;
    child.name = NameKey(record);
    const ledger::Family* family = ledger::FamilyOf(families, child.name);
    // A child in no family is billed on an account under its own name.
    child.account = family ? family->name : child.name;
    child.hourly = per == RatePer::Hour;
    child.rate = *rate;
    children.push_back(child);
  }
  // A family's children in the family's order, the families in the order first met.
  auto familyPlace = [&](const ledger::RunChild& c) -> std::size_t {
    const ledger::Family* family = ledger::FamilyOf(families, c.name);
    // Such a child gives 0, and the stable sort keeps equal places in roster order.
    if (!family) return 0;
    return static_cast<std::size_t>(
        std::find(family->children.begin(), family->children.end(), c.name) -
        family->children.begin());
  };
  for (const ledger::RunChild& c : children)
    if (std::find(accounts.begin(), accounts.end(), c.account) == accounts.end())
      accounts.push_back(c.account);
  // Accounts were listed before this, so moving the children cannot change an account's place.
  // With a roster of Ann (family F), Bob (none) and Cid (F), and F listing Cid before Ann, the
  // accounts are F, Bob and the result is Cid, Ann, Bob.
  std::stable_sort(children.begin(), children.end(), [&](const auto& a, const auto& b) {
    const auto at = [&](const ledger::RunChild& c) {
      return std::find(accounts.begin(), accounts.end(), c.account) - accounts.begin();
    };
    if (at(a) != at(b)) return at(a) < at(b);
    return familyPlace(a) < familyPlace(b);
  });
  // Numbered only after the sort, so that the numbers follow the family's order: Cid 0, Ann 1, Bob
  // 0 in the example above.
  for (ledger::RunChild& c : children) c.familyOrder = placed[c.account]++;
  return children;
}

std::vector<ledger::RunVisit> RunVisitsOf(const std::vector<Visit>& visits,
                                          const std::vector<ledger::RunChild>& children,
                                          const platform::CalendarDate& from,
                                          const platform::CalendarDate& through,
                                          const platform::CalendarDate& today) {
  std::unordered_map<std::string, std::string> childOfVisitName;
  // Visits hold names cut to their field, so the child's name is cut the same way to look it up;
  // the full name is what goes into the run.
  for (const ledger::RunChild& c : children) childOfVisitName.emplace(VisitName(c.name), c.name);
  // A week billed begins on the Monday of `from`; a visit may have begun the day before.
  const platform::CalendarDate first = ledger::DaysAfter(ledger::MondayOf(from), -1);
  std::vector<ledger::RunVisit> out;
  for (const Visit& visit : visits) {
    const auto child = childOfVisitName.find(visit.childName);
    if (child == childOfVisitName.end() || visit.in.date > through) continue;
    // With `from` on Wednesday the 15th, the week's Monday is the 13th and `first` is Sunday the
    // 12th: a visit that ended on the 12th is kept, one that ended on the 11th is not.
    if (visit.out && visit.out->date < first) continue;
    // An open visit of an earlier period is named by the runs of that period.
    if (!visit.out && visit.in.date < first) continue;
    ledger::RunVisit v;
    v.child = child->second;
    v.inDate = visit.in.date;
    v.inMinute = visit.in.minute;
    // An open visit leaves the time out as RunVisit sets it up, so its state is what marks it as
    // open.
    if (visit.out) {
      v.outDate = visit.out->date;
      v.outMinute = visit.out->minute;
    }
    v.state = StateOf(visit, today);
    out.push_back(std::move(v));
  }
  return out;
}

ledger::RunInputs RunInputsOf(const std::vector<ChildRecord>& roster,
                              const std::vector<Visit>& visits, const ledger::Ledger& ledger,
                              const platform::CalendarDate& from,
                              const platform::CalendarDate& through,
                              const platform::CalendarDate& today) {
  ledger::RunInputs inputs;
  inputs.from = from;
  inputs.through = through;
  // Must come before the visits, which are matched against this list.
  inputs.children = RunChildrenOf(roster, ledger.families, from, through);
  inputs.visits = RunVisitsOf(visits, inputs.children, from, through, today);
  inputs.setup = ledger.setup;
  return inputs;
}

}  // namespace records
