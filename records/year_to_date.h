// The year-to-date total the printouts show: the payments entered in one calendar year,
// worked out from the entries (the stored paid-to-date total runs on for ever).
#pragma once

#include "records/child_record.h"

namespace records {

// The sum of the amounts paid in the used slots whose entry date ("Sep 30, 1996", read as
// close-year and the statement read it) falls in `year`; an entry whose date does not read
// as a real date counts in no year.
long double PaidInYear(const ChildRecord& child, int year);

}  // namespace records
