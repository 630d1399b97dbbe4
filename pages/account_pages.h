// The accounts' printouts: a payment's receipt and an account's statement for a period,
// under the day care's heading. Amounts are the ledger's cents, printed with two decimals.
#pragma once

#include <string>

#include "ledger/entry.h"
#include "ledger/statement.h"
#include "pages/page.h"
#include "records/small_records.h"

namespace pages {

// The receipt of a payment: the receipt number, the account, the date, the amount, the
// method and reference, and the account's balance after it.
Page Receipt(const records::ProviderRecord& provider, const ledger::Entry& payment,
             const std::string& account, ledger::Money balanceAfter);

// The statement of an account from `from` through `through`: the opening balance, each
// entry of the period with the balance after it, and the closing balance.
Page AccountStatement(const records::ProviderRecord& provider, const std::string& account,
                      const ledger::Statement& statement, const platform::CalendarDate& from,
                      const platform::CalendarDate& through);

}  // namespace pages
