/*
 * Ages what an account has not paid yet. Entries are first cut off at the chosen day, then
 * allocated oldest first, and only the unpaid remainders go into the buckets by the age of their
 * charge. The list over the accounts repeats this for each one and drops those with nothing owed
 * and no credit.
 */
#include "ledger/ageing.h"

#include "ledger/balance.h"
#include "ledger/calendar_days.h"

namespace ledger {

int DaysBetween(const CalendarDate& from, const CalendarDate& to) {
  return static_cast<int>(DayNumber(to) - DayNumber(from));
}

Ageing& Ageing::operator+=(const Ageing& other) {
  current += other.current;
  days31to60 += other.days31to60;
  days61to90 += other.days61to90;
  over90 += other.over90;
  credit += other.credit;
  return *this;
}

std::vector<Entry> EntriesThrough(std::span<const Entry> entries, const CalendarDate& asOf) {
  std::vector<Entry> through;
  for (const Entry& entry : entries)
    if (entry.date <= asOf) through.push_back(entry);
  return through;
}

Ageing AgeingOf(std::span<const Entry> entries, const CalendarDate& asOf) {
  // The allocation points into this copy, so it must live until both loops are done. Cutting first
  // also means that a reversal dated after `asOf` does not yet cancel its entry.
  const std::vector<Entry> counted = EntriesThrough(entries, asOf);
  const Allocation allocation = AllocateOldestFirst(counted);
  Ageing ageing;
  for (const auto& owed : allocation.owed) {
    const int days = DaysBetween(owed.entry->date, asOf);
    // A charge of Mar 1 is 30 days old on Mar 31 and still current; on Apr 1 it moves to the next
    // bucket.
    Money& bucket = days <= 30   ? ageing.current
                    : days <= 60 ? ageing.days31to60
                    : days <= 90 ? ageing.days61to90
                                 : ageing.over90;
    bucket += owed.unpaid;
  }
  for (const auto& given : allocation.given) ageing.credit -= given.left;
  return ageing;
}

std::vector<AccountAgeing> AgeingOfAccounts(const Ledger& ledger, const CalendarDate& asOf) {
  std::vector<AccountAgeing> rows;
  for (const Account& account : AccountsOf(ledger)) {
    const Ageing a = AgeingOf(account.entries, asOf);
    const Money none;
    if (a.current != none || a.days31to60 != none || a.days61to90 != none || a.over90 != none ||
        a.credit != none)
      rows.push_back({account.name, a});
  }
  return rows;
}

}  // namespace ledger
