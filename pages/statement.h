// The year-end statement of child-care payments, for the parents' claim: one page per
// child, from the day care's record, the child's record and the child's payments of the
// year.
#pragma once

#include <span>

#include "pages/page.h"
#include "records/child_record.h"
#include "records/payment_entry.h"
#include "records/small_records.h"

namespace pages {

// The day care with its taxpayer number, the child and the parents, each payment with its
// date, period and amount, and the year's total.
Page Statement(const records::ProviderRecord& provider, const records::ChildRecord& child,
               std::span<const records::PaymentEntry> payments, int year);

}  // namespace pages
