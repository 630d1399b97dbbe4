// The invoice of an account after a billing run: under the day care's heading, the balance
// brought forward, the payments received since the last invoice, every child's charges,
// discounts and fees of the run, and the balance due.
#pragma once

#include "ledger/run_invoice.h"
#include "pages/page.h"
#include "records/small_records.h"

namespace pages {

// `date` is the day the run was posted; `from` and `through` its period.
Page FamilyInvoice(const records::ProviderRecord& provider, const ledger::RunInvoice& invoice,
                   const platform::CalendarDate& date, const platform::CalendarDate& from,
                   const platform::CalendarDate& through);

}  // namespace pages
