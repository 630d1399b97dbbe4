/*
 * Works out from the ledger's entries which days of a week are billed for tuition, puts sets of
 * days into words, and fills in what a new tuition charge bills. A set of days, the hours and the
 * dates of WeekOf share one index, so day d is the same day in all three. InvoiceBilled stores
 * only a first and a last day, and BilledDays later reads such a span back as every day in it.
 * Nothing is kept between calls.
 */
#include "billing/billed_days.h"

#include <unordered_set>

#include "billing/invoice.h"
#include "records/attendance_record.h"
#include "records/child_names.h"

namespace billing {

namespace {

constexpr std::string_view kLabel = "Billed: ";
constexpr std::array<std::string_view, records::kWeekdays> kDayNames = {"Mon", "Tue", "Wed", "Thu",
                                                                        "Fri", "Sat", "Sun"};

// How the billed days are named, tried in turn until the line fits: each day by its name,
// then a run of three days or more as "Mon-Wed", then the names in two letters.
struct DaysLook {
  std::size_t letters;
  bool runs;
};
// The order matters: BilledDaysLine takes the first look that fits, and DayNames relies on the
// first one naming each day in full.
constexpr DaysLook kDaysLooks[] = {{3, false}, {3, true}, {2, true}};

std::string DaysText(const WeekDays& billed, DaysLook look) {
  const auto name = [&](std::size_t d) {
    return std::string(kDayNames[d].substr(0, look.letters));
  };
  std::string text;
  for (std::size_t d = 0; d < billed.size();) {
    if (!billed[d]) {
      ++d;
      continue;
    }
    std::size_t last = d;
    while (last + 1 < billed.size() && billed[last + 1]) ++last;
    if (!text.empty()) text += ' ';
    // A run of two days stays as "Mon Tue", since "Mon-Tue" would be no shorter.
    if (look.runs && last >= d + 2) {
      text += name(d) + "-" + name(last);
    } else {
      for (std::size_t k = d; k <= last; ++k) text += (k > d ? " " : "") + name(k);
    }
    d = last + 1;
  }
  return text;
}

}  // namespace

WeekDays BilledDays(const std::vector<ledger::Entry>& entries, std::string_view child,
                    const platform::CalendarDate& day) {
  // Gathered in a pass of its own, so that a charge is left out wherever its reversal stands among
  // the entries.
  std::unordered_set<std::uint32_t> reversed;
  for (const ledger::Entry& entry : entries)
    if (entry.kind == ledger::EntryKind::Reversal) reversed.insert(entry.reverses);
  const std::string key = records::SameNameKey(child);
  const auto week = records::WeekOf(day);
  WeekDays billed{};
  for (const ledger::Entry& entry : entries) {
    if (entry.kind != ledger::EntryKind::Charge || !entry.billed || reversed.contains(entry.number))
      continue;
    const ledger::Billed& what = *entry.billed;
    // The entry's child follows a rename; a payer's part names the child in what it bills only.
    const std::string_view billedChild = entry.child.empty() ? what.child : entry.child;
    if (what.kind != ledger::ChargeKind::Tuition || records::SameNameKey(billedChild) != key)
      continue;
    // A charge may reach past the week: one from Thursday to the next Tuesday marks Thursday to
    // Sunday here.
    for (std::size_t d = 0; d < week.size(); ++d)
      if (week[d] >= what.from && week[d] <= what.through) billed[d] = true;
  }
  return billed;
}

std::string BilledDaysLine(const WeekDays& billed, std::size_t width) {
  if (billed == WeekDays{}) return {};
  std::string line;
  for (const DaysLook look : kDaysLooks) {
    line = std::string(kLabel) + DaysText(billed, look);
    // Monday to Thursday takes 23 characters, then 15 as "Mon-Thu", then 13 as "Mo-Th". When even
    // the last look is too wide, the cut below holds the line to the width.
    if (line.size() <= width) break;
  }
  return line.substr(0, width);
}

WeekDays BilledMeanwhile(const std::array<std::string, records::kWeekdays>& weekdayHours,
                         const WeekDays& before, const WeekDays& now) {
  WeekDays meanwhile{};
  for (std::size_t d = 0; d < meanwhile.size(); ++d)
    meanwhile[d] = now[d] && !before[d] && ReadAmount(weekdayHours[d]) > 0;
  return meanwhile;
}

std::string DayNames(const WeekDays& days) {
  return DaysText(days, kDaysLooks[0]);
}

ledger::Billed InvoiceBilled(std::string_view child,
                             const std::array<std::string, records::kWeekdays>& weekdayHours,
                             const platform::CalendarDate& day, ledger::Money amount) {
  const auto week = records::WeekOf(day);
  // A first of week.size() means that no day with hours is found yet. Hours on Tuesday and
  // Thursday give 1 and 3, so Wednesday falls within the charge too.
  std::size_t first = week.size(), last = 0;
  for (std::size_t d = 0; d < week.size(); ++d) {
    if (ReadAmount(weekdayHours[d]) <= 0) continue;
    if (first == week.size()) first = d;
    last = d;
  }
  if (first == week.size()) first = 0, last = week.size() - 1;
  ledger::Billed billed;
  billed.kind = ledger::ChargeKind::Tuition;
  billed.child = child;
  billed.from = week[first];
  billed.through = week[last];
  billed.workedOut = amount;
  return billed;
}

}  // namespace billing
