#include "ledger/reversal.h"

#include <map>

#include "ledger/balance.h"

namespace ledger {

namespace {

std::string EntryName(std::uint32_t number) {
  return "entry " + std::to_string(number);
}

// The reversal of `reversed` (the last entry numbered `number`, if any), which `earlier` (the
// first reversal of it, if any) may have reversed already.
platform::Outcome<Entry> ReversalOfFound(const Entry* reversed, const Entry* earlier,
                                         std::uint32_t number, const CalendarDate& date,
                                         const std::string& reason) {
  if (earlier != nullptr)
    return platform::Failure{EntryName(number) + " was reversed already, by " +
                             EntryName(earlier->number)};
  if (reversed == nullptr) return platform::Failure{"there is no " + EntryName(number)};
  if (reversed->kind == EntryKind::Reversal)
    return platform::Failure{EntryName(number) + " is a reversal and cannot be reversed; enter " +
                             EntryName(reversed->reverses) + " again instead"};
  if (date < reversed->date)
    return platform::Failure{"a reversal cannot be dated before the entry it reverses (" +
                             platform::IsoText(reversed->date) + ")"};
  Entry reversal;
  reversal.date = date;
  reversal.kind = EntryKind::Reversal;
  reversal.account = reversed->account;
  reversal.child = reversed->child;
  reversal.text = reason;
  reversal.amount = -reversed->amount;
  reversal.method = reversed->method;
  reversal.reference = reversed->reference;
  reversal.reverses = number;
  return reversal;
}

}  // namespace

platform::Outcome<Entry> ReversalOf(const std::vector<Entry>& entries, std::uint32_t number,
                                    const CalendarDate& date, const std::string& reason) {
  const Entry* reversed = nullptr;
  for (const Entry& entry : entries) {
    if (entry.number == number) reversed = &entry;
    if (entry.reverses == number && entry.kind == EntryKind::Reversal)
      return ReversalOfFound(reversed, &entry, number, date, reason);
  }
  return ReversalOfFound(reversed, nullptr, number, date, reason);
}

platform::Outcome<Entry> ReversalOf(const Ledger& ledger, std::uint32_t number,
                                    const CalendarDate& date, const std::string& reason) {
  platform::Outcome<Entry> reversal = platform::Failure{""};
  const Entry* reversed = nullptr;
  if (!ledger.index.covers(ledger.entries)) {
    reversal = ReversalOf(ledger.entries, number, date, reason);
    for (const Entry& entry : ledger.entries)
      if (entry.number == number) reversed = &entry;
  } else {
    const auto at = [&](std::size_t place) {
      return place < ledger.entries.size() ? &ledger.entries[place] : nullptr;
    };
    reversed = at(ledger.index.find(number));
    reversal = ReversalOfFound(reversed, at(ledger.index.reversalOf(number)), number, date, reason);
  }
  // A deposit of which a part was applied or refunded is not taken back from under them.
  if (reversal && reversed && reversed->kind == EntryKind::Deposit) {
    std::vector<Entry> account =
        EntriesOfAccount(ledger, AccountIndex(ledger.families).of(*reversed));
    account.push_back(*reversal);
    if (DepositOf(account) > Money())
      return platform::Failure{EntryName(number) +
                               " is a deposit applied or refunded in part already; reverse "
                               "those entries first"};
  }
  return reversal;
}

std::vector<std::string> RuleProblems(const std::vector<Entry>& entries) {
  std::vector<std::string> problems;
  std::map<std::uint32_t, const Entry*> byNumber;
  std::map<std::uint32_t, std::uint32_t> receipts;
  for (const Entry& entry : entries) {
    if (!byNumber.emplace(entry.number, &entry).second)
      problems.push_back(EntryName(entry.number) + " is numbered twice");
    if (entry.receipt != 0 && !receipts.emplace(entry.receipt, entry.number).second)
      problems.push_back(EntryName(entry.number) + " has receipt " + ReceiptText(entry.receipt) +
                         ", which " + EntryName(receipts[entry.receipt]) + " has already");
  }
  std::map<std::uint32_t, std::uint32_t> reversedBy;
  for (const Entry& entry : entries) {
    if (entry.kind != EntryKind::Reversal) continue;
    const std::string name = EntryName(entry.number);
    const auto found = byNumber.find(entry.reverses);
    if (found == byNumber.end() || entry.reverses == entry.number) {
      problems.push_back(name + " reverses " + EntryName(entry.reverses) + ", which is not there");
      continue;
    }
    const Entry& reversed = *found->second;
    if (reversed.kind == EntryKind::Reversal)
      problems.push_back(name + " reverses " + EntryName(reversed.number) + ", a reversal");
    if (reversed.amount != -entry.amount)
      problems.push_back(name + " is not exactly opposite to " + EntryName(reversed.number));
    if (const auto [at, added] = reversedBy.emplace(reversed.number, entry.number); !added)
      problems.push_back(EntryName(reversed.number) + " is reversed twice, by " +
                         EntryName(at->second) + " and " + name);
  }
  return problems;
}

}  // namespace ledger
