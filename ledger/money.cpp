#include "ledger/money.h"

#include "ledger/decimal.h"

namespace ledger {

std::optional<Money> ParseAmount(std::string_view text) {
  const auto exact = ParseDecimal(text);
  if (!exact || exact->scale > 2) return std::nullopt;
  const auto amount = RoundToCents(*exact);
  if (!amount || *amount > kLargestAmount || *amount < -kLargestAmount) return std::nullopt;
  return amount;
}

std::string AmountText(Money amount) {
  const std::int64_t cents = amount.cents();
  // The size of the smallest value does not fit in a signed 64-bit integer.
  const std::uint64_t size =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  std::string fraction = std::to_string(size % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  return (cents < 0 ? "-" : "") + std::to_string(size / 100) + "." + fraction;
}

}  // namespace ledger
