// A billing run's inputs read from the records: the current children with their accounts,
// their order in the family and their rates, and their visits with what each counts for.
#pragma once

#include <vector>

#include "ledger/account.h"
#include "ledger/bill_run.h"
#include "records/attendance_record.h"
#include "records/child_record.h"

namespace records {

// The children billed for a period: those whose Start Date is not after `through` and whose
// End Date is not before `from`, paid by the week or by the hour at a rate that reads as a decimal,
// listed family by family in the order each family's first child stands in `roster`; a family's
// order is its own order among them.
std::vector<ledger::RunChild> RunChildrenOf(const std::vector<ChildRecord>& roster,
                                            const std::vector<ledger::Family>& families,
                                            const platform::CalendarDate& from,
                                            const platform::CalendarDate& through);

// The visits of those children that touch the period's weeks, named as their children's
// records are, standing as of `today` (a visit still open is open, whenever it began).
std::vector<ledger::RunVisit> RunVisitsOf(const std::vector<Visit>& visits,
                                          const std::vector<ledger::RunChild>& children,
                                          const platform::CalendarDate& from,
                                          const platform::CalendarDate& through,
                                          const platform::CalendarDate& today);

// The run's inputs from the records and the ledger as it is: its families order the
// children, its setup gives the fees and the payers' parts.
ledger::RunInputs RunInputsOf(const std::vector<ChildRecord>& roster,
                              const std::vector<Visit>& visits, const ledger::Ledger& ledger,
                              const platform::CalendarDate& from,
                              const platform::CalendarDate& through,
                              const platform::CalendarDate& today);

}  // namespace records
