// The children's own fields without their payment slots, for the commands that show no
// payment (the CSV of the children, the emergency sheets). The child file (and the archive)
// is read through a small buffer and only the bytes before each record's slots are kept, a
// sixth of the record, so that what the command holds and moves follows what it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "records/child_record.h"
#include "records/small_records.h"
#include "xfer/access/reading.h"

namespace xfer {

class ChildFields {
 public:
  static constexpr std::size_t kKept = records::kPaymentsOffset;

  // Room for this many children in all, so that appending them moves nothing.
  void reserve(std::size_t children);
  // Keeps the fields of each of the whole records `records` holds, after those kept so far.
  void append(std::span<const std::uint8_t> records);
  // Puts the children in the order brelo4 sorts their records, equal names included.
  void sortAsBrelo();

  std::size_t size() const { return order_.size(); }
  // Where the i-th child was appended: 0 for the first record given.
  std::size_t appendedAt(std::size_t i) const { return order_[i]; }
  // The fields of the i-th child over the first bytes of `into`; its payment slots and
  // payment count stay as `into` has them.
  void fill(std::size_t i, records::ChildRecord& into) const;

 private:
  std::vector<std::uint8_t> kept_;    // kKept bytes a child, in the order appended
  std::vector<std::uint32_t> order_;  // positions in kept_, in the order shown
};

struct ChildFieldSet {
  ChildFields children;
  records::ProviderRecord provider;  // the provider file's last record, or blank
};

// What ReadDataSet reads without the payment history, and with the same checks and
// refusals, the children without their payment slots.
ChildFieldSet ReadChildFieldSet(const Reading& reading, bool withArchive);

// Every child of the child file (and the archive) in brelo4's order as its whole record,
// read again from its file: the children next in that order are read together, a mebibyte
// of them at a time (of a file one read for each run of them in file order, so that a file
// in brelo4's order, as brelo4 saves it, is read straight through). No more than the fields
// kept for the order and one piece of the file is held.
class SortedChildRecords {
 public:
  SortedChildRecords(const Reading& reading, bool withArchive);
  std::size_t size() const { return fields_.children.size(); }
  // The children's fields in that order, and the provider.
  const ChildFieldSet& fields() const { return fields_; }
  // The i-th child in order; the record stays until the next call.
  const records::ChildRecord& at(std::size_t i);

 private:
  const StoredFile* childFile_;
  const StoredFile* archive_;
  std::size_t inChildFile_;
  ChildFieldSet fields_;
  std::vector<records::ChildRecord> piece_;
  std::size_t pieceStart_ = 0;  // the child in order that piece_ begins with
};

// Hands each child in order to `take` as a whole record without payments (its slots free,
// its payment count 0), the same record each time.
template <class Take>
void ForEachChild(const ChildFields& children, Take&& take) {
  records::ChildRecord child = records::ChildRecord::NewChild();
  for (std::size_t i = 0; i < children.size(); ++i) {
    children.fill(i, child);
    take(static_cast<const records::ChildRecord&>(child));
  }
}

}  // namespace xfer
