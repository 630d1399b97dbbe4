// The accounts' printouts: a payment's receipt and an account's statement for a period,
// under the day care's heading. Amounts are the ledger's cents, printed with two decimals.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ageing.h"
#include "ledger/entry.h"
#include "ledger/statement.h"
#include "pages/page.h"
#include "records/small_records.h"

namespace pages {

// The receipt of a payment: the receipt number, the account, the date, the amount, the
// method and reference, and the account's balance after it; of a deposit, also the deposit
// held after it.
Page Receipt(const records::ProviderRecord& provider, const ledger::Entry& payment,
             const std::string& account, ledger::Money balanceAfter,
             std::optional<ledger::Money> depositHeldAfter = std::nullopt);

// The statement of an account from `from` through `through`: the opening balance, each
// entry of the period with the balance after it, and the closing balance; the deposit held
// apart, when there is one, at the start and at the end.
Page AccountStatement(const records::ProviderRecord& provider, const std::string& account,
                      const ledger::Statement& statement, const platform::CalendarDate& from,
                      const platform::CalendarDate& through);

// A line of the ageing of accounts, 76 characters for an amount of up to 99999.99: the
// account, then 0-30, 31-60, 61-90, over 90 days, the credit and the balance; and its heading.
std::string AgeingLine(const std::string& account, const ledger::Ageing& ageing);
extern const std::string_view kAgeingHeading;

// Every account that owes or holds a credit, with its ageing as of `asOf`, and the total of
// each column at the foot.
Page AgeingReport(const records::ProviderRecord& provider,
                  const std::vector<ledger::AccountAgeing>& rows,
                  const platform::CalendarDate& asOf);

}  // namespace pages
