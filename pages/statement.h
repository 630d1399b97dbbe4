// The year-end statement of child-care payments, for the parents' claim: one page per
// child, from the day care's record, the child's record and the child's payments of the
// year.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "pages/page.h"
#include "records/child_record.h"
#include "records/payment_entry.h"
#include "records/small_records.h"

namespace pages {

// The day care with its taxpayer number, the child and the parents, each payment with its
// date, period and amount, and the year's total.
Page Statement(const records::ProviderRecord& provider, const records::ChildRecord& child,
               std::span<const records::PaymentEntry> payments, int year);

// A payment on a family's statement: the child it was for (empty for one to the family) and
// its receipt (empty for one entered before the accounts were started).
struct FamilyPayment {
  std::string child;
  std::string receipt;
  records::PaymentEntry payment;
};

// The same statement for a family: the family, its children and the parents of the first,
// each payment with its date, the child, its period or receipt and its amount, and the
// year's total.
Page FamilyStatement(const records::ProviderRecord& provider, std::string_view family,
                     std::span<const records::ChildRecord* const> children,
                     std::span<const FamilyPayment> payments, int year);

}  // namespace pages
