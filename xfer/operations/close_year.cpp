/*
 * Splits a child's payment slots by entry date: the old ones are copied out as history records and
 * the rest are packed to the front of the same record. CloseYear takes the records in order and
 * gathers what CloseRecord returns, while problems go straight into the shared result. The records
 * change in place, so a caller that stores them must store the returned entries too.
 */
#include "xfer/operations/close_year.h"

#include <algorithm>
#include <array>

#include "xfer/formats/field_text.h"

namespace xfer {

namespace {

namespace pay = records::payment;
using Slot = std::array<std::uint8_t, records::kPaymentEntrySize>;

std::string NameOf(const records::ChildRecord& child) {
  return Utf8(StoredText(child.bytes(), records::child::childName));
}

// Closes one record; returns the entries it gave up.
std::vector<records::HistoryRecord> CloseRecord(records::ChildRecord& child, int year,
                                                std::vector<std::string>& problems) {
  // The count bounds the slot loop below, so it is checked before any slot is read.
  const int count = child.paymentCount();
  if (count < 0 || count > static_cast<int>(records::kPaymentSlots)) {
    problems.push_back(NameOf(child) + ": payment count " + std::to_string(count) +
                       " is outside 0 to 53; the record was left as it is");
    return {};
  }
  std::vector<records::HistoryRecord> moved;
  std::vector<Slot> kept;
  for (int k = 1; k <= count; ++k) {
    const auto slot = child.slot(k);
    const std::string date = StoredText(slot, pay::entryDate);
    const auto when = EntryDate(date);
    if (!when) {
      problems.push_back(NameOf(child) + ": payment " + std::to_string(k) +
                         " has the entry date \"" + date +
                         "\", which is no date; it stays in the record");
    }
    // For the year 1996, entries of 1995 and 1996 move; those of 1997 stay.
    if (when && when->year <= year) {
      moved.push_back(records::HistoryRecord::Of(child, k));
    } else {
      // A copy, because `slot` is a view into the record and the packing below writes over it.
      Slot s;
      std::copy(slot.begin(), slot.end(), s.begin());
      kept.push_back(s);
    }
  }
  if (moved.empty()) return moved;

  long double paid = 0;
  // Runs over the unused slots as well: with 5 used and 2 kept, slots 1 and 2 are rewritten and 3
  // to 53 filled with spaces.
  for (std::size_t i = 0; i < records::kPaymentSlots; ++i) {
    const auto slot = child.slot(static_cast<int>(i) + 1);
    if (i < kept.size()) {
      std::copy(kept[i].begin(), kept[i].end(), slot.begin());
      paid += records::ReadReal48(slot, pay::amountPaid);
    } else {
      std::fill(slot.begin(), slot.end(), 0x20);
    }
  }
  child.setPaymentCount(static_cast<std::int16_t>(kept.size()));
  child.setPaidYearToDate(paid);
  return moved;
}

}  // namespace

YearClose CloseYear(std::span<records::ChildRecord> children, int year) {
  YearClose result;
  for (records::ChildRecord& child : children) {
    // Read before CloseRecord lowers the count: 5 before and 3 moved leave 2 kept.
    const int before = std::max<int>(child.paymentCount(), 0);
    std::vector<records::HistoryRecord> moved = CloseRecord(child, year, result.problems);
    if (moved.empty()) continue;
    result.children.push_back(
        {NameOf(child), static_cast<int>(moved.size()), before - static_cast<int>(moved.size())});
    result.moved.insert(result.moved.end(), moved.begin(), moved.end());
  }
  return result;
}

}  // namespace xfer
