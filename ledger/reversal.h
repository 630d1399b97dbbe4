// A mistake is mended by a reversal: an entry of exactly the opposite amount that names the
// entry it reverses. An entry is reversed at most once, and a reversal is not reversed
// (the entry is entered again instead).
#pragma once

#include <string>
#include <vector>

#include "ledger/account.h"
#include "ledger/entry.h"
#include "platform/outcome.h"

namespace ledger {

// The reversal of entry `number` among `entries`, dated `date`, with the reason typed; a
// Failure saying why when there is no such entry, it is a reversal, it was reversed
// already, or `date` is before the entry's. Its number is left to the store; where, by whom and
// when it is made to the caller.
platform::Outcome<Entry> ReversalOf(const std::vector<Entry>& entries, std::uint32_t number,
                                    const CalendarDate& date, const std::string& reason);
// The same among a ledger's entries, found by its index while it covers them.
platform::Outcome<Entry> ReversalOf(const Ledger& ledger, std::uint32_t number,
                                    const CalendarDate& date, const std::string& reason);

// What breaks the ledger's rules, a line each: entry numbers and receipt numbers unique, every
// reversal exactly opposite to one entry that is no reversal, no entry reversed twice.
std::vector<std::string> RuleProblems(const std::vector<Entry>& entries);

}  // namespace ledger
