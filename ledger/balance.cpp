/*
 * Derives balances, deposits held and the unpaid rest of charges from a span of entries.
 * EntrySides decides first on which side an entry counts, and the sums, the running lines and the
 * allocation all ask it, so they agree on deposits and their reversals. The allocation and the
 * running lines go through the entries in date order, and the children's parts are built on the
 * allocation. Results hold pointers into the caller's entries, which must outlive them.
 */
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

namespace {

bool IsDepositKind(EntryKind kind) {
  return kind == EntryKind::Deposit || kind == EntryKind::DepositApplied ||
         kind == EntryKind::DepositRefunded;
}

}  // namespace

EntrySides::EntrySides(std::span<const Entry> entries) {
  for (const Entry& entry : entries)
    if (IsDepositKind(entry.kind)) deposits_.emplace_back(entry.number, entry.kind);
  std::sort(deposits_.begin(), deposits_.end());
}

EntryKind EntrySides::countedAs(const Entry& entry) const {
  if (entry.kind != EntryKind::Reversal || deposits_.empty()) return entry.kind;
  const auto found = std::lower_bound(deposits_.begin(), deposits_.end(),
                                      std::pair{entry.reverses, EntryKind::Opening});
  // The search stops at the first deposit entry not below the wanted pair, so its number is
  // compared too. A reversal whose target is not a deposit entry of this span keeps its own kind
  // and counts on the balance.
  return found != deposits_.end() && found->first == entry.reverses ? found->second : entry.kind;
}

Money EntrySides::onBalance(const Entry& entry) const {
  const EntryKind kind = countedAs(entry);
  return kind == EntryKind::Deposit || kind == EntryKind::DepositRefunded ? Money() : entry.amount;
}

Money EntrySides::onDeposit(const Entry& entry) const {
  switch (countedAs(entry)) {
    case EntryKind::Deposit:
    case EntryKind::DepositRefunded:
      return entry.amount;
    case EntryKind::DepositApplied:
      // Applying a held 150.00 is an entry of -150.00: the balance takes it as it is, and the
      // deposit gets +150.00, going from -150.00 back to zero.
      return -entry.amount;
    default:
      return {};
  }
}

Money BalanceOf(std::span<const Entry> entries) {
  const EntrySides sides(entries);
  Money sum;
  for (const Entry& entry : entries) sum += sides.onBalance(entry);
  return sum;
}

Money DepositOf(std::span<const Entry> entries) {
  const EntrySides sides(entries);
  Money sum;
  for (const Entry& entry : entries) sum += sides.onDeposit(entry);
  return sum;
}

std::vector<BalanceLine> RunningBalance(std::span<const Entry> entries, Money opening,
                                        Money openingDeposit) {
  const EntrySides sides(entries);
  std::vector<BalanceLine> lines;
  for (const Entry* entry : InDateOrder(entries)) {
    opening += sides.onBalance(*entry);
    openingDeposit += sides.onDeposit(*entry);
    lines.push_back({entry, opening, openingDeposit});
  }
  return lines;
}

Allocation AllocateOldestFirst(std::span<const Entry> entries) {
  // Only pairs complete within the span drop out; a reversal whose entry is not here stays and is
  // allocated by its own amount.
  std::set<std::uint32_t> present, out;
  for (const Entry& entry : entries) present.insert(entry.number);
  for (const Entry& entry : entries)
    if (entry.kind == EntryKind::Reversal && present.contains(entry.reverses)) {
      out.insert(entry.number);
      out.insert(entry.reverses);
    }
  const EntrySides sides(entries);
  Allocation allocation;
  for (const Entry* entry : InDateOrder(entries)) {
    const Money amount = sides.onBalance(*entry);
    if (out.contains(entry->number) || amount == Money()) continue;
    if (amount > Money())
      allocation.owed.push_back({entry, amount});
    else
      allocation.given.push_back({entry, -amount});
  }
  // Both lists are in date order, so one position in `owed` only moves forward. With 100 and 50
  // owed and 120 given, the first is cleared, 20 goes to the second and 30 stays unpaid.
  // Afterwards unpaid charges or unused payments may remain, not both.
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
  // partOf falls back to the first part, so it needs at least one.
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
