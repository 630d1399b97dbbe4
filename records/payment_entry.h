// A payment entry read into values: from a slot of a child's record or from the payment
// history, as every printout and export of payments reads one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "records/child_record.h"

namespace records {

struct PaymentEntry {
  int slot = 0;               // its slot in the child's record, 1 .. 53; 0 in the payment history
  std::string entryDate;      // CP437 as stored, e.g. "Mar 15, 1996"
  std::string periodFrom;     // picture digits of a date, as stored
  std::string periodThrough;  // likewise
  std::array<float, kWeekdays> hours{};  // Monday first
  long double amountPaid = 0;
};

// The entry's 79 bytes, its text fields without their trailing spaces; `slot` as given.
PaymentEntry ReadPaymentEntry(std::span<const std::uint8_t, kPaymentEntrySize> entry, int slot);

}  // namespace records
