// What a kept ledger knows of its entries without going through them all: the next entry
// and receipt numbers, where each child's and each named account's entries are, where an
// entry of a number is and which reversal reverses it. It is brought up to the entries as
// they are appended, and is used only while it covers every entry of its ledger, so a
// ledger built or changed without it is still read by going through its entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/entry.h"

namespace ledger {

class EntryIndex {
 public:
  // Takes in the entries after those it holds already; an index of other entries (the
  // file replaced) is started again.
  void add(const std::vector<Entry>& entries);
  void clear() { *this = EntryIndex(); }
  // Whether it holds exactly these entries.
  bool covers(const std::vector<Entry>& entries) const;

  std::uint32_t nextEntryNumber() const { return lastNumber_ + 1; }
  std::uint32_t nextReceipt() const { return lastReceipt_ + 1; }
  // Where the entries of the child of that name are, in the order appended.
  const std::vector<std::size_t>& ofChild(const std::string& child) const;
  // Where the entries that concern no child are whose account has that name in capitals.
  const std::vector<std::size_t>& ofAccount(const std::string& capitals) const;
  // Where the last entry of that number is; the entries' size when none is.
  std::size_t find(std::uint32_t number) const;
  // Where the first reversal of entry `number` is; the entries' size when none is.
  std::size_t reversalOf(std::uint32_t number) const;

 private:
  std::size_t count_ = 0;
  std::uint32_t lastNumber_ = 0;
  std::uint32_t lastReceipt_ = 0;
  std::uint32_t lastEntry_ = 0;  // the number of the last entry taken in
  std::unordered_map<std::string, std::vector<std::size_t>> byChild_;
  std::unordered_map<std::string, std::vector<std::size_t>> byAccount_;
  std::unordered_map<std::uint32_t, std::size_t> byNumber_;
  std::unordered_map<std::uint32_t, std::size_t> reversals_;
};

// An account's name in capitals, as the index keys the accounts of entries with no child.
std::string AccountCapitals(std::string_view name);

}  // namespace ledger
