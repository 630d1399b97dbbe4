// A child record's Balance Owed kept equal to its part of the accounts.
#pragma once

#include "ledger/money.h"
#include "records/child_record.h"

namespace store {

// Sets the record's Balance Owed to `amount`; false when it held that already.
bool SetBalanceOwed(records::ChildRecord& child, ledger::Money amount);

// Whether the records are the same but for their Balance Owed: a child whose Balance Owed
// alone was kept by a change of the accounts since it was read is still the child read.
bool SameButBalanceOwed(const records::ChildRecord& a, const records::ChildRecord& b);

}  // namespace store
