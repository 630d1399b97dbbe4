#include "ledger/balance.h"

#include <algorithm>
#include <set>

namespace ledger {

std::vector<const Entry*> InDateOrder(std::span<const Entry> entries) {
  std::vector<const Entry*> ordered;
  ordered.reserve(entries.size());
  for (const Entry& entry : entries) ordered.push_back(&entry);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Entry* a, const Entry* b) {
    if (a->date != b->date) return a->date < b->date;
    return a->number < b->number;
  });
  return ordered;
}

Money BalanceOf(std::span<const Entry> entries) {
  Money sum;
  for (const Entry& entry : entries) sum += entry.amount;
  return sum;
}

std::vector<BalanceLine> RunningBalance(std::span<const Entry> entries, Money opening) {
  std::vector<BalanceLine> lines;
  for (const Entry* entry : InDateOrder(entries)) {
    opening += entry->amount;
    lines.push_back({entry, opening});
  }
  return lines;
}

Allocation AllocateOldestFirst(std::span<const Entry> entries) {
  std::set<std::uint32_t> present, out;
  for (const Entry& entry : entries) present.insert(entry.number);
  for (const Entry& entry : entries)
    if (entry.kind == EntryKind::Reversal && present.contains(entry.reverses)) {
      out.insert(entry.number);
      out.insert(entry.reverses);
    }
  Allocation allocation;
  for (const Entry* entry : InDateOrder(entries)) {
    if (out.contains(entry->number) || entry->amount == Money()) continue;
    if (entry->amount > Money())
      allocation.owed.push_back({entry, entry->amount});
    else
      allocation.given.push_back({entry, -entry->amount});
  }
  auto owed = allocation.owed.begin();
  for (Allocation::Given& given : allocation.given) {
    while (given.left > Money() && owed != allocation.owed.end()) {
      const Money paid = std::min(given.left, owed->unpaid);
      given.left -= paid;
      owed->unpaid -= paid;
      if (owed->unpaid == Money()) ++owed;
    }
  }
  return allocation;
}

std::vector<ChildPart> ChildParts(const Family& family, std::span<const Entry> entries) {
  std::vector<ChildPart> parts;
  for (const std::string& child : family.children) parts.push_back({child, {}});
  if (parts.empty()) return parts;
  const auto partOf = [&](const std::string& child) -> Money& {
    for (ChildPart& part : parts)
      if (part.child == child) return part.part;
    return parts.front().part;
  };
  const Allocation allocation = AllocateOldestFirst(entries);
  for (const auto& owed : allocation.owed) partOf(owed.entry->child) += owed.unpaid;
  for (const auto& given : allocation.given) partOf(given.entry->child) -= given.left;
  return parts;
}

}  // namespace ledger
