// brelo4's reports as pages, built from the records alone: the child list, a child's
// information sheet and a child's payment history.
#pragma once

#include <span>

#include "pages/page.h"
#include "records/child_record.h"
#include "records/small_records.h"

namespace pages {

// One block per child in the order given, under the day care's heading; one page.
Pages ChildList(std::span<const records::ChildRecord> children,
                const records::ProviderRecord& provider);

// Every field of the child and the table of shot dates; one page.
Pages InformationSheet(const records::ChildRecord& child, const records::ProviderRecord& provider);

// The child's payments two to a line, the total paid in `year` and the balance owed; one
// page.
Pages PaymentHistory(const records::ChildRecord& child, const records::ProviderRecord& provider,
                     int year);

}  // namespace pages
