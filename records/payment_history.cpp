/*
 * Builds history records from a child's payment slot or from file bytes, and puts an existing
 * entry under another name. The 79 entry bytes are copied unchanged throughout.
 */
#include "records/payment_history.h"

#include <algorithm>
#include <stdexcept>

namespace records {

HistoryRecord HistoryRecord::Of(const ChildRecord& child, int k) {
  HistoryRecord r;
  r.bytes_.fill(0x20);
  // The name read with its own length, so a blank record's length 32 does not reach into
  // the entry bytes.
  StoreCut(r.bytes_, history::childName, child.get(child::childName));
  const auto slot = child.slot(k);
  std::copy(slot.begin(), slot.end(), r.bytes_.begin() + history::entry);
  return r;
}

HistoryRecord HistoryRecord::withNameOf(const ChildRecord& child) const {
  HistoryRecord r = *this;
  // The whole name field is blanked first, so nothing of a longer old name remains behind a
  // shorter new one.
  std::fill_n(r.bytes_.begin(), history::entry, std::uint8_t{0x20});
  StoreCut(r.bytes_, history::childName, child.get(child::childName));
  return r;
}

HistoryRecord HistoryRecord::FromBytes(std::span<const std::uint8_t> bytes) {
  // The exact size also ensures that the copy below sets every byte of the array, which starts
  // unset.
  if (bytes.size() != kHistoryRecordSize) throw std::invalid_argument("not a history record");
  HistoryRecord r;
  std::copy(bytes.begin(), bytes.end(), r.bytes_.begin());
  return r;
}

std::optional<std::vector<HistoryRecord>> HistoryRecordsOf(std::span<const std::uint8_t> file) {
  // 210 bytes give two records and 211 give nullopt; an empty file gives an empty list.
  if (file.size() % kHistoryRecordSize != 0) return std::nullopt;
  std::vector<HistoryRecord> out;
  out.reserve(file.size() / kHistoryRecordSize);
  for (std::size_t at = 0; at < file.size(); at += kHistoryRecordSize)
    out.push_back(HistoryRecord::FromBytes(file.subspan(at, kHistoryRecordSize)));
  return out;
}

}  // namespace records
