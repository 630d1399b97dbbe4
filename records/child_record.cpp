/*
 * Makes new child records and finds payment slots inside a record's bytes. Both slot views and the
 * free-slot test share one offset calculation, which throws for a slot number outside 1 to 53.
 */
#include "records/child_record.h"

#include <stdexcept>

namespace records {

namespace {
std::size_t SlotOffset(int k) {
  if (k < 1 || k > static_cast<int>(kPaymentSlots)) throw std::out_of_range("no such payment slot");
  // Slot 53 starts at 844 + 79 * 52 = 4952 and ends at 5031, where the payment count begins.
  return kPaymentsOffset + kPaymentEntrySize * static_cast<std::size_t>(k - 1);
}
}  // namespace

ChildRecord ChildRecord::NewChild() {
  ChildRecord r;
  // Left blank, the 0x20 bytes would read as age 32 and 8224 payments.
  r.setAge(0);
  r.setPaymentCount(0);
  return r;
}

std::span<std::uint8_t, kPaymentEntrySize> ChildRecord::slot(int k) {
  return std::span<std::uint8_t, kPaymentEntrySize>(bytes_.data() + SlotOffset(k),
                                                    kPaymentEntrySize);
}

std::span<const std::uint8_t, kPaymentEntrySize> ChildRecord::slot(int k) const {
  return std::span<const std::uint8_t, kPaymentEntrySize>(bytes_.data() + SlotOffset(k),
                                                          kPaymentEntrySize);
}

bool ChildRecord::slotFree(int k) const {
  // Read in the record, not the slot: the blank state's length 32 reaches past the field.
  const StringField entryDate{static_cast<std::uint16_t>(SlotOffset(k) + payment::entryDate.offset),
                              payment::entryDate.capacity};
  return get(entryDate) == std::string(32, ' ');
}

}  // namespace records
