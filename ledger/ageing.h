// Who is behind with paying, and since when: what an account still owes, by the age of the
// charges not paid yet (0-30, 31-60, 61-90 and over 90 days), and a credit it holds.
#pragma once

#include <span>
#include <vector>

#include "ledger/account.h"
#include "ledger/entry.h"

namespace ledger {

// Days from `from` to `to` (negative when `to` is earlier).
int DaysBetween(const CalendarDate& from, const CalendarDate& to);

struct Ageing {
  Money current;  // 0 to 30 days old
  Money days31to60;
  Money days61to90;
  Money over90;
  Money credit;  // what the account paid beyond what it owes (negative)
  Money balance() const { return current + days31to60 + days61to90 + over90 + credit; }
  Ageing& operator+=(const Ageing& other);
};

// The account's ageing as of `asOf`, counting only its entries dated on or before it; the
// buckets sum to its balance as of that day.
Ageing AgeingOf(std::span<const Entry> entries, const CalendarDate& asOf);

// Every account that owes or holds a credit as of `asOf`, by name, with its ageing.
struct AccountAgeing {
  std::string account;
  Ageing ageing;
};
std::vector<AccountAgeing> AgeingOfAccounts(const Ledger& ledger, const CalendarDate& asOf);

// The entries dated on or before `asOf`.
std::vector<Entry> EntriesThrough(std::span<const Entry> entries, const CalendarDate& asOf);

}  // namespace ledger
