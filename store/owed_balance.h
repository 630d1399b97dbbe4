// A child record's Balance Owed kept equal to its part of the accounts.
#pragma once

#include "ledger/money.h"
#include "records/child_record.h"

namespace store {

// Sets the record's Balance Owed to `amount`; false when it held that already.
bool SetBalanceOwed(records::ChildRecord& child, ledger::Money amount);

}  // namespace store
