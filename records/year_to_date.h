// The year-to-date total the printouts show: the payments entered in one calendar year,
// worked out from the entries (the stored paid-to-date total runs on for ever).
#pragma once

#include <optional>
#include <string_view>

#include "records/child_record.h"

namespace records {

// The year of a payment's entry date text ("Sep 30, 1996": the four digits at its end);
// nothing when the text does not end in a year.
std::optional<int> EntryYear(std::string_view entryDate);

// The sum of the amounts paid in the used slots whose entry date falls in `year`.
long double PaidInYear(const ChildRecord& child, int year);

}  // namespace records
