// The payment history file "BRELOPAY.400": payment entries closed out of the children's
// records by year, each as a fixed 105-byte record of the child's name and one payment
// entry, back to back with no header, in the order they were closed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/child_record.h"
#include "records/data_files.h"

namespace records {

constexpr std::size_t kHistoryRecordSize = 26 + kPaymentEntrySize;

namespace history {
constexpr StringField childName{0, 25};  // as the child's record holds it, cut to 25
constexpr std::size_t entry = 26;        // the 79 bytes of the payment slot, unchanged
}  // namespace history

class HistoryRecord {
 public:
  using Bytes = std::array<std::uint8_t, kHistoryRecordSize>;

  // A record whose bytes are left unset, for a load that reads every byte over them.
  struct Unfilled {};
  explicit HistoryRecord(Unfilled) {}
  // Payment slot k (1 .. 53) of the child, under the child's name.
  static HistoryRecord Of(const ChildRecord& child, int k);
  // A record of the file's bytes; `bytes` must be kHistoryRecordSize long.
  static HistoryRecord FromBytes(std::span<const std::uint8_t> bytes);
  // The same entry under the name of `child`.
  HistoryRecord withNameOf(const ChildRecord& child) const;

  const Bytes& bytes() const { return bytes_; }
  std::string childName() const { return ReadString(bytes_, history::childName); }
  std::span<const std::uint8_t, kPaymentEntrySize> entry() const {
    return std::span<const std::uint8_t, kPaymentEntrySize>(bytes_.data() + history::entry,
                                                            kPaymentEntrySize);
  }
  bool operator==(const HistoryRecord&) const = default;

 private:
  HistoryRecord() = default;
  Bytes bytes_;
};

// The records of a file's bytes; nullopt when the size is not a whole number of records.
std::optional<std::vector<HistoryRecord>> HistoryRecordsOf(std::span<const std::uint8_t> file);

}  // namespace records
