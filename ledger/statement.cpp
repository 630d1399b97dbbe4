#include "ledger/statement.h"

namespace ledger {

Statement StatementOf(std::span<const Entry> entries, const CalendarDate& from,
                      const CalendarDate& through) {
  const EntrySides sides(entries);
  Statement statement;
  for (const Entry* entry : InDateOrder(entries)) {
    if (entry->date < from) {
      statement.opening += sides.onBalance(*entry);
      statement.openingDeposit += sides.onDeposit(*entry);
    } else if (entry->date <= through) {
      const bool first = statement.lines.empty();
      const Money before = first ? statement.opening : statement.lines.back().balance;
      const Money held = first ? statement.openingDeposit : statement.lines.back().deposit;
      statement.lines.push_back(
          {entry, before + sides.onBalance(*entry), held + sides.onDeposit(*entry)});
    }
  }
  const bool none = statement.lines.empty();
  statement.closing = none ? statement.opening : statement.lines.back().balance;
  statement.closingDeposit = none ? statement.openingDeposit : statement.lines.back().deposit;
  return statement;
}

}  // namespace ledger
