/*
 * Keeps hash maps from names and numbers to positions in an append-only list of entries, so that a
 * lookup needs no scan. A reader asks covers before relying on the positions, and add catches up
 * from count_ onward. Lookups that find nothing return count_ or a shared empty list and insert
 * nothing into the maps.
 */
#include "ledger/entry_index.h"

#include <algorithm>

namespace ledger {

namespace {

const std::vector<std::size_t> kNone;

}  // namespace

std::string AccountCapitals(std::string_view name) {
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool EntryIndex::covers(const std::vector<Entry>& entries) const {
  // Compares only the size and the last number, which is quick for a long list but relies on
  // earlier entries staying unchanged.
  return count_ == entries.size() && (count_ == 0 || entries.back().number == lastEntry_);
}

void EntryIndex::add(const std::vector<Entry>& entries) {
  // A shorter list, or another number at the last place taken in, means other entries; clearing
  // sets count_ to 0, so the loop takes in the whole list.
  if (entries.size() < count_ || (count_ > 0 && entries[count_ - 1].number != lastEntry_)) clear();
  for (; count_ < entries.size(); ++count_) {
    const Entry& entry = entries[count_];
    lastNumber_ = std::max(lastNumber_, entry.number);
    lastReceipt_ = std::max(lastReceipt_, entry.receipt);
    lastEntry_ = entry.number;
    if (entry.child.empty())
      byAccount_[AccountCapitals(entry.account)].push_back(count_);
    else
      byChild_[entry.child].push_back(count_);
    byNumber_[entry.number] = count_;
    // emplace keeps the first reversal of an entry, while the assignment above lets a later entry
    // of the same number win.
    if (entry.kind == EntryKind::Reversal) reversals_.emplace(entry.reverses, count_);
  }
}

const std::vector<std::size_t>& EntryIndex::ofChild(const std::string& child) const {
  const auto found = byChild_.find(child);
  return found != byChild_.end() ? found->second : kNone;
}

const std::vector<std::size_t>& EntryIndex::ofAccount(const std::string& capitals) const {
  const auto found = byAccount_.find(capitals);
  return found != byAccount_.end() ? found->second : kNone;
}

std::size_t EntryIndex::find(std::uint32_t number) const {
  const auto found = byNumber_.find(number);
  return found != byNumber_.end() ? found->second : count_;
}

std::size_t EntryIndex::reversalOf(std::uint32_t number) const {
  const auto found = reversals_.find(number);
  return found != reversals_.end() ? found->second : count_;
}

}  // namespace ledger
