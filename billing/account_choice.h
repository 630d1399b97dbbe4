// What the accounts' screens share: the accounts read (and started), an account chosen from
// the families and the children, a date typed, and a change of the accounts that keeps the
// Balance Owed of the account's children equal to their parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/form.h"
#include "ledger/account.h"
#include "services/app_state.h"
#include "services/data_keeper.h"

namespace billing {

// The accounts as they are now; none, with the user told why, when they cannot be read or
// are not started yet.
std::optional<ledger::Ledger> StartedLedger(services::AppState& state);

// An account as chosen: a family's, or a child's own; `child` is the child picked, when a
// child was picked (its family's account is then the account).
struct ChosenAccount {
  std::string name;
  std::string child;
};
// The families, then the roster's children, in a list titled `title`; none on Esc.
std::optional<ChosenAccount> ChooseAccount(services::AppState& state, const ledger::Ledger& ledger,
                                           std::string title);

// The entries of the account now.
std::vector<ledger::Entry> EntriesOf(const ledger::Ledger& ledger, std::string_view account);

// "03/22/1996"; the picture of a date field and the date its digits are.
std::string UsDate(const platform::CalendarDate& date);
inline constexpr const char* kDatePicture = "##/##/####";
kit::ItemSpec DateItem(std::string label, int col, int row);
platform::CalendarDate Today(const services::AppState& state);

// Entries appended to the account `account`, each marked as made here and now, with the
// Balance Owed of the account's children kept equal to their parts; `decide` makes the
// entries on the ledger as it stands. The entries written, or the user is told why not.
using EntriesDecision =
    std::function<platform::Outcome<std::vector<ledger::Entry>>(const ledger::Ledger& now)>;
std::optional<std::vector<ledger::Entry>> AppendEntries(services::AppState& state,
                                                        const std::string& account,
                                                        const EntriesDecision& decide);

// The text cut or padded to `width`; an amount right-aligned in `width`.
std::string Column(std::string text, std::size_t width);
std::string AmountColumn(ledger::Money amount, std::size_t width);

}  // namespace billing
