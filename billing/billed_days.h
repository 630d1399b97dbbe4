// Which days of a week a child's tuition is billed for already, so that no day's hours are
// billed twice, and what the tuition charge of an invoice bills.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/entry.h"
#include "records/child_record.h"

namespace billing {

using WeekDays = std::array<bool, records::kWeekdays>;  // Monday first

// The days of the week that holds `day` which a live tuition charge of the child bills: a
// charge's first to last day, unless the charge is reversed.
WeekDays BilledDays(const std::vector<ledger::Entry>& entries, std::string_view child,
                    const platform::CalendarDate& day);

// "Billed: Mon Tue Wed", at most `width` characters: a run of days as "Mon-Thu", and the
// days in two letters, when that does not fit. Empty when no day is billed.
std::string BilledDaysLine(const WeekDays& billed, std::size_t width);

// The days with hours in `weekdayHours` (Monday first) that are billed `now` but were not
// `before`: billed meanwhile, by an invoice of another workstation.
WeekDays BilledMeanwhile(const std::array<std::string, records::kWeekdays>& weekdayHours,
                         const WeekDays& before, const WeekDays& now);
// "Mon Tue Wed"
std::string DayNames(const WeekDays& days);

// What an invoice's tuition charge of `amount` bills in the week that holds `day`: the first
// to the last day with hours in `weekdayHours` (Monday first), or the whole week when no day
// has hours (a child billed by the week).
ledger::Billed InvoiceBilled(std::string_view child,
                             const std::array<std::string, records::kWeekdays>& weekdayHours,
                             const platform::CalendarDate& day, ledger::Money amount);

}  // namespace billing
