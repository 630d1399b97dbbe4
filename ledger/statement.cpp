#include "ledger/statement.h"

namespace ledger {

Statement StatementOf(std::span<const Entry> entries, const CalendarDate& from,
                      const CalendarDate& through) {
  Statement statement;
  for (const Entry* entry : InDateOrder(entries)) {
    if (entry->date < from) {
      statement.opening += entry->amount;
    } else if (entry->date <= through) {
      const Money before =
          statement.lines.empty() ? statement.opening : statement.lines.back().balance;
      statement.lines.push_back({entry, before + entry->amount});
    }
  }
  statement.closing = statement.lines.empty() ? statement.opening : statement.lines.back().balance;
  return statement;
}

}  // namespace ledger
