/*
 * Works out a period's charges per child and week, compares them with the child's live charges and
 * turns the outcome into entries. RunBuilder first sorts the visits into days per child, then
 * builds tuition and late fee lines week by week; settle marks each group as new, posted or
 * changed and collects the charges to reverse. The resulting BillRun can then be edited by leaving
 * out a child or typing over an amount, and RunEntries makes the entries last. A posted charge is
 * recognised by its kind, span and text, so these must stay reproducible.
 */
#include "ledger/bill_run.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "ledger/calendar_days.h"
#include "ledger/live_charges.h"
#include "ledger/reversal.h"
#include "ledger/run_figures.h"

namespace ledger {

namespace {

constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kDayMinutes = 24 * 60;
constexpr std::string_view kReversalText = "Re-billed: value changed";

using DaySet = std::set<std::int64_t>;

std::string DayText(const CalendarDate& date) {
  return std::string(kMonths[static_cast<std::size_t>(date.month - 1)]) + " " +
         std::to_string(date.day);
}

std::string Cut(std::string text) {
  if (text.size() > kRunTextWidth) text.resize(kRunTextWidth);
  return text;
}

// A child's visits of the run as days: the minutes of its closed visits on each day (each
// minute once however many visits hold it), the days it came at all, its sign-outs.
struct ChildDays {
  std::map<std::int64_t, std::vector<std::pair<int, int>>> closedSpans;  // day -> [in, out)
  DaySet visited;                                                        // any visit not voided
  std::vector<std::pair<std::int64_t, int>> signOuts;                    // closed: day, minute

  // Sweeps the day's spans by start and counts only what lies beyond the minute reached so far.
  // Spans 540-720 and 700-780 give 180 and then 60, in all 240 minutes, not 260.
  std::int64_t minutesOn(std::int64_t day) const {
    const auto found = closedSpans.find(day);
    if (found == closedSpans.end()) return 0;
    std::vector<std::pair<int, int>> spans = found->second;
    std::sort(spans.begin(), spans.end());
    std::int64_t minutes = 0;
    int reached = 0;
    for (const auto& [in, out] : spans) {
      const int start = std::max(in, reached);
      if (out > start) minutes += out - start;
      reached = std::max(reached, out);
    }
    return minutes;
  }
};

// Splits a visit at midnight: in at 1320 and out at minute 60 of the next day becomes 1320-1440
// and 0-60. Empty spans are dropped, but the sign-out is kept on the last day for the late fee.
void AddClosed(ChildDays& days, const RunVisit& visit) {
  const std::int64_t first = DayNumber(visit.inDate);
  const std::int64_t last = DayNumber(visit.outDate);
  for (std::int64_t day = first; day <= last; ++day) {
    const int in = day == first ? visit.inMinute : 0;
    const int out = day == last ? visit.outMinute : kDayMinutes;
    if (out > in) days.closedSpans[day].emplace_back(in, out);
  }
  days.signOuts.emplace_back(last, visit.outMinute);
}

std::string TuitionText(const std::string& span) {
  return "Tuition " + span;
}

std::string PayerPartText(const std::string& span, const std::string& child) {
  return Cut(TuitionText(span) + " " + child);
}

// Whether a run posted the billed charge: discounts and fees only a run makes; a tuition
// charge of a run has the text the run gives it, where an invoice's has its own (a payer's
// part is told by the text before the child's name, which a rename may have changed since).
bool PostedByRun(const Entry& entry) {
  // Needs `billed` to be set. A payer's part is matched by its beginning only, with the space
  // after the span, so a name shortened to the text width does not matter.
  const Billed& b = *entry.billed;
  if (b.kind != ChargeKind::Tuition) return true;
  const std::string text = TuitionText(SpanText(b.from, b.through));
  return b.payerPart ? entry.text.starts_with(text + " ") : entry.text == text;
}

// Whether the live charge is the run's own of the kinds and the span [from, through].
bool OwnCharge(const Entry& entry, std::initializer_list<ChargeKind> kinds, std::int64_t from,
               std::int64_t through) {
  const Billed& b = *entry.billed;
  return std::find(kinds.begin(), kinds.end(), b.kind) != kinds.end() &&
         DayNumber(b.from) == from && DayNumber(b.through) == through && PostedByRun(entry);
}

// The days that the child's live charges of `kind` bill, the run's own of the span [from,
// through] aside.
DaySet DaysBilledElsewhere(const std::vector<const Entry*>& live, ChargeKind kind,
                           std::int64_t from, std::int64_t through) {
  DaySet days;
  for (const Entry* entry : live) {
    const Billed& b = *entry->billed;
    // A charge of the same kind with another span, or with a text of its own such as an invoice's,
    // makes its days count as billed. The run's own charge is left out here because settle
    // compares it; otherwise a second run would find its own days taken.
    if (b.kind != kind || OwnCharge(*entry, {kind}, from, through)) continue;
    for (std::int64_t d = DayNumber(b.from); d <= DayNumber(b.through); ++d) days.insert(d);
  }
  return days;
}

// A run line's value as posted or to post: what makes two lines the same charge.
using LineKey = std::tuple<ChargeKind, bool, std::string, std::int64_t>;

// The account counts only for a payer's part, where it tells two payers apart. Other charges are
// posted under the child, so a change of family does not make them differ. The worked-out value is
// used instead of the amount, so a charge typed over still matches.
LineKey KeyOfLine(const RunLine& line) {
  return {line.kind, line.billed.payerPart, line.billed.payerPart ? line.account : "",
          line.billed.workedOut.cents()};
}

LineKey KeyOfEntry(const Entry& entry) {
  const Billed& b = *entry.billed;
  return {b.kind, b.payerPart, b.payerPart ? entry.account : "", b.workedOut.cents()};
}

// Serves a single run: `inputs_` is a reference that must outlive the builder, and build moves the
// result out, so it is called once.
class RunBuilder {
 public:
  RunBuilder(const RunInputs& inputs, std::span<const Entry> entries)
      : inputs_(inputs), live_(LiveChargesOf(entries)) {
    // Gives every child an entry even without visits, since the later lookups use at(). It must
    // come before the visits are taken, because takeVisit drops those of a child not listed here.
    for (const RunChild& child : inputs.children) days_[child.name];
    for (const RunVisit& visit : inputs.visits) takeVisit(visit);
  }

  BillRun build() {
    const std::int64_t from = DayNumber(inputs_.from), through = DayNumber(inputs_.through);
    for (const RunChild& child : inputs_.children) {
      const auto found = live_.find(child.name);
      const std::vector<const Entry*>& live = found == live_.end() ? none_ : found->second;
      // Starts at the Monday of the first week, which may lie before the period. For Mar 1-31 with
      // Mar 1 a Friday, the first round has monday = Feb 26, first = Mar 1 and last = Mar 3.
      for (std::int64_t monday = DayNumber(MondayOf(inputs_.from)); monday <= through;
           monday += 7) {
        const std::int64_t first = std::max(monday, from);
        const std::int64_t last = std::min(monday + 6, through);
        tuition(child, live, monday, first, last);
        lateFee(child, live, first, last);
      }
    }
    // A run without lines is not called posted, even when there is nothing to reverse.
    run_.postedAlready = !run_.lines.empty() && !run_.hasChanges();
    return std::move(run_);
  }

 private:
  void takeVisit(const RunVisit& visit) {
    const auto child = days_.find(visit.child);
    if (child == days_.end()) return;
    const bool inPeriod = inputs_.from <= visit.inDate && visit.inDate <= inputs_.through;
    switch (visit.state) {
      case VisitState::Voided:
        return;
      case VisitState::Open:
        if (inPeriod) run_.open.push_back({visit.child, visit.inDate});
        break;
      case VisitState::Flagged:
        if (inPeriod) run_.flagged.push_back({visit.child, visit.inDate});
        break;
      case VisitState::Closed:
        // Not limited to the period: a weekly child's week may reach beyond it, and a visit may
        // begin the day before. The days are chosen when the charges are worked out.
        AddClosed(child->second, visit);
        break;
    }
    // Open and flagged visits get here too, so they show that the child came that week although
    // they add no minutes. Voided ones have returned above.
    child->second.visited.insert(DayNumber(visit.inDate));
  }

  RunLine line(const RunChild& child, ChargeKind kind, std::string text, Money amount,
               std::int64_t from, std::int64_t through) const {
    RunLine l;
    l.account = child.account;
    l.child = child.name;
    l.kind = kind;
    l.text = Cut(std::move(text));
    l.amount = amount;
    l.billed.kind = kind;
    l.billed.child = child.name;
    l.billed.from = DateOfDayNumber(from);
    l.billed.through = DateOfDayNumber(through);
    l.billed.workedOut = amount;
    return l;
  }

  void tuition(const RunChild& child, const std::vector<const Entry*>& live, std::int64_t monday,
               std::int64_t first, std::int64_t last) {
    // A weekly child is billed the whole Monday to Sunday even when the period cuts the week. The
    // run of the neighbouring period then arrives at the same span and finds the charge posted
    // instead of adding a second. An hourly child is billed only the days inside the period.
    const std::int64_t from = child.hourly ? first : monday;
    const std::int64_t through = child.hourly ? last : monday + 6;
    const DaySet elsewhere = DaysBilledElsewhere(live, ChargeKind::Tuition, from, through);
    const ChildDays& days = days_.at(child.name);
    std::int64_t minutes = 0;
    std::map<std::int64_t, std::int64_t> minutesOn;
    for (std::int64_t d = from; d <= through; ++d) {
      // Days billed elsewhere stay out of `minutesOn` as well, so a subsidy does not count their
      // minutes either. For a weekly child one such day within the week is enough to leave out the
      // whole week's charge.
      if (elsewhere.contains(d)) continue;
      minutesOn[d] = days.minutesOn(d);
      minutes += minutesOn[d];
    }
    Money charge;
    if (child.hourly) {
      charge = HourlyTuition(minutes, child.rate).value_or(Money());
    } else if (std::none_of(elsewhere.begin(), elsewhere.end(),
                            [&](std::int64_t d) { return d >= from && d <= through; })) {
      // The first day the child came on or after `from` decides: if it is past `through`, the
      // child did not come this week.
      const auto visited = days.visited.lower_bound(from);
      const bool cameThisWeek = visited != days.visited.end() && *visited <= through;
      if (inputs_.setup.settings.weeklyWithoutVisits || cameThisWeek)
        charge = RoundToCents(child.rate).value_or(Money());
    }

    std::vector<RunLine> group;
    const std::string span = SpanText(DateOfDayNumber(from), DateOfDayNumber(through));
    Money payers;
    std::vector<RunLine> payerLines;
    for (const Subsidy& subsidy : inputs_.setup.subsidies) {
      if (subsidy.child != child.name || charge <= Money()) continue;
      // The subsidy's dates are clipped to the span only to count the minutes it covers; the
      // payer's line still carries the full span, which settle needs to find it again.
      const std::int64_t sFrom = std::max(from, DayNumber(subsidy.from));
      const std::int64_t sThrough =
          subsidy.through ? std::min(through, DayNumber(*subsidy.through)) : through;
      if (sFrom > sThrough) continue;
      std::int64_t subsidised = 0;
      for (const auto& [d, m] : minutesOn)
        if (d >= sFrom && d <= sThrough) subsidised += m;
      // Each payer is offered what the earlier ones left, so the order of the subsidies matters.
      // With a charge of 200.00 and a first share of 150.00, the second is worked out against
      // 50.00.
      const Money share = PayerShare(subsidy, charge - payers, subsidised);
      if (share == Money()) continue;
      payers += share;
      RunLine part =
          line(child, ChargeKind::Tuition, PayerPartText(span, child.name), share, from, through);
      part.account = subsidy.payer;
      part.billed.payerPart = true;
      payerLines.push_back(std::move(part));
    }
    // No line for the family when the payers cover everything. The text must equal
    // TuitionText(span), because PostedByRun compares it whole.
    if (charge - payers != Money())
      group.push_back(
          line(child, ChargeKind::Tuition, "Tuition " + span, charge - payers, from, through));
    for (RunLine& part : payerLines) group.push_back(std::move(part));
    // Taken from the full charge, before the payers' parts: at 10 percent, 200.00 gives a discount
    // of 20.00 even if payers bear 150.00 of it.
    const Money discount = PercentOf(charge, inputs_.setup.settings.siblingDiscount);
    if (child.familyOrder > 0 && discount != Money())
      group.push_back(
          line(child, ChargeKind::Discount, "Sibling discount " + span, -discount, from, through));
    // Tuition, payers' parts and discount are settled as one group, so a change in one reverses
    // and posts anew all of them.
    settle(std::move(group), live, {ChargeKind::Tuition, ChargeKind::Discount}, from, through);
  }

  void lateFee(const RunChild& child, const std::vector<const Entry*>& live, std::int64_t first,
               std::int64_t last) {
    // Late fees use the part of the week inside the period, for weekly children too, unlike their
    // tuition. All late sign-outs of that span share one line: fees of 10.00 and 15.00 become one
    // of 25.00 marked x2.
    const DaySet elsewhere = DaysBilledElsewhere(live, ChargeKind::LateFee, first, last);
    Money fee;
    int late = 0;
    for (const auto& [day, minute] : days_.at(child.name).signOuts) {
      if (day < first || day > last || elsewhere.contains(day)) continue;
      const Money one = LateFee(minute, inputs_.setup.settings);
      if (one == Money()) continue;
      fee += one;
      ++late;
    }
    std::vector<RunLine> group;
    if (fee != Money()) {
      std::string text = "Late pick-up ";
      if (late > 1) text += "x" + std::to_string(late) + " ";
      group.push_back(line(child, ChargeKind::LateFee,
                           text + SpanText(DateOfDayNumber(first), DateOfDayNumber(last)), fee,
                           first, last));
    }
    // Called even with an empty group, so that a fee posted earlier is reversed when no late
    // sign-out is left.
    settle(std::move(group), live, {ChargeKind::LateFee}, first, last);
  }

  // Weighs a group of lines worked out for one span against the child's live charges of the
  // same kinds and span: the same values are posted already; other values take their place.
  void settle(std::vector<RunLine> group, const std::vector<const Entry*>& live,
              std::initializer_list<ChargeKind> kinds, std::int64_t from, std::int64_t through) {
    std::vector<const Entry*> posted;
    for (const Entry* entry : live)
      if (OwnCharge(*entry, kinds, from, through)) posted.push_back(entry);
    // Multisets, since two lines of a group can have the same key and both must be matched.
    std::multiset<LineKey> was, now;
    for (const Entry* entry : posted) was.insert(KeyOfEntry(*entry));
    for (const RunLine& l : group) now.insert(KeyOfLine(l));
    if (!posted.empty() && was == now) {
      // Listed as posted, as it was posted (a charge typed over keeps its amount).
      for (const Entry* entry : posted) {
        // Equal multisets guarantee a match. Asking for a line still New keeps two posted charges
        // with the same key from claiming the same line.
        const auto match = std::find_if(group.begin(), group.end(), [&](const RunLine& l) {
          return KeyOfLine(l) == KeyOfEntry(*entry) && l.state == LineState::New;
        });
        match->amount = entry->amount;
        match->text = entry->text;
        match->billed = *entry->billed;
        match->state = LineState::Posted;
      }
    } else {
      // With an empty group this only reverses. With nothing posted there is nothing to reverse
      // and the lines stay New.
      for (const Entry* entry : posted) run_.toReverse.push_back(*entry);
      if (!posted.empty())
        for (RunLine& l : group) l.state = LineState::Changed;
    }
    for (RunLine& l : group) {
      // Summed after the posted amounts were copied in, so a charge worked out at 200.00 but typed
      // over to 180.00 counts as 180.00.
      run_.total += l.amount;
      run_.lines.push_back(std::move(l));
    }
  }

  const RunInputs& inputs_;
  LiveCharges live_;
  std::unordered_map<std::string, ChildDays> days_;
  const std::vector<const Entry*> none_;
  BillRun run_;
};

}  // namespace

bool BillRun::hasChanges() const {
  return !toReverse.empty() || std::any_of(lines.begin(), lines.end(), [](const RunLine& l) {
    return l.state != LineState::Posted;
  });
}

BillRun WorkOutRun(const RunInputs& inputs, std::span<const Entry> entries) {
  return RunBuilder(inputs, entries).build();
}

void LeaveOut(BillRun& run, std::string_view child) {
  std::erase_if(run.lines, [&](const RunLine& l) { return l.child == child; });
  // The reversals must go together with the lines; otherwise the child's posted charges would be
  // taken back with nothing in their place.
  std::erase_if(run.toReverse,
                [&](const Entry& e) { return e.billed && e.billed->child == child; });
  run.total = Money();
  for (const RunLine& l : run.lines) run.total += l.amount;
  // Worked out again because the remaining lines may all be posted already once this child's
  // changes are gone.
  run.postedAlready = !run.lines.empty() && !run.hasChanges();
}

bool TypeOver(BillRun& run, std::size_t line, Money amount) {
  if (line >= run.lines.size() || run.lines[line].state == LineState::Posted) return false;
  RunLine& l = run.lines[line];
  // Adjusts by the difference before the old amount is overwritten: a total of 500.00 with a line
  // going from 200.00 to 180.00 becomes 480.00.
  run.total += amount - l.amount;
  l.amount = amount;
  // Typing the worked-out value again clears the mark.
  l.billed.typedOver = amount != l.billed.workedOut;
  return true;
}

platform::Outcome<std::vector<Entry>> RunEntries(const BillRun& run, const Ledger& ledger,
                                                 const CalendarDate& date) {
  std::vector<Entry> entries;
  for (const Entry& posted : run.toReverse) {
    auto reversal = ReversalOf(ledger, posted.number, date, std::string(kReversalText));
    // One reversal that cannot be made fails the whole run, so the caller gets no partial list.
    if (!reversal) return reversal.failure();
    entries.push_back(std::move(*reversal));
  }
  for (const RunLine& line : run.lines) {
    if (line.state == LineState::Posted) continue;
    Entry entry;
    entry.date = date;
    entry.kind = EntryKind::Charge;
    // A payer's part names the payer's account and keeps the child only in `billed`. Other charges
    // name the child, so they count in whichever family it belongs to at the time of looking.
    if (line.billed.payerPart)
      entry.account = line.account;
    else
      entry.child = line.child;
    entry.text = line.text;
    entry.amount = line.amount;
    entry.billed = line.billed;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// PostedByRun rebuilds a charge's text through this function. With another format, tuition already
// posted would no longer be recognised as a run's own, and its days would count as billed
// elsewhere.
std::string SpanText(const CalendarDate& from, const CalendarDate& through) {
  if (from == through) return DayText(from);
  if (from.year == through.year && from.month == through.month)
    return DayText(from) + "-" + std::to_string(through.day);
  return DayText(from) + "-" + DayText(through);
}

std::string_view LineStateName(LineState state) {
  switch (state) {
    case LineState::Posted:
      return "posted";
    case LineState::Changed:
      return "changed";
    case LineState::New:
      break;
  }
  return "";
}

}  // namespace ledger
