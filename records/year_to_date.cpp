#include "records/year_to_date.h"

#include <algorithm>

namespace records {

std::optional<int> EntryYear(std::string_view entryDate) {
  constexpr std::size_t kYearDigits = 4;
  const auto last = entryDate.find_last_not_of(' ');
  if (last == std::string_view::npos || last + 1 < kYearDigits) return std::nullopt;
  const std::size_t first = last + 1 - kYearDigits;
  const std::string_view year = entryDate.substr(first, kYearDigits);
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (!std::all_of(year.begin(), year.end(), isDigit)) return std::nullopt;
  if (first > 0 && isDigit(entryDate[first - 1])) return std::nullopt;
  int value = 0;
  for (char c : year) value = value * 10 + (c - '0');
  return value;
}

long double PaidInYear(const ChildRecord& child, int year) {
  long double sum = 0.0L;
  for (int k = 1; k <= static_cast<int>(kPaymentSlots); ++k) {
    if (child.slotFree(k)) continue;
    const auto slot = child.slot(k);
    if (EntryYear(ReadString(slot, payment::entryDate)) == year)
      sum += ReadReal48(slot, payment::amountPaid);
  }
  return sum;
}

}  // namespace records
