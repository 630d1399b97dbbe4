// Exact decimal values and the one rounding rule of the accounts: half up to the cent on
// the exact decimal value, a half cent going to the larger amount in size (73.125 is
// 73.13, -73.125 is -73.13). A quantity times a rate is worked out exactly and rounded
// once, so 22.50 hours at 3.25 is 73.13 where a binary product could give 73.12.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ledger/money.h"

namespace ledger {

// units / 10^scale, exactly.
struct Decimal {
  std::int64_t units = 0;
  int scale = 0;  // digits after the point
};

// The longest decimal this takes: 18 digits in all, at most 9 of them after the point, so
// that a product of two is exact in 128 bits.
inline constexpr int kDecimalDigits = 18;
inline constexpr int kDecimalScale = 9;

// "22.50", "-3.25", "7", ".5": digits with one optional point and an optional sign in
// front; nothing otherwise or when longer than the limits above.
std::optional<Decimal> ParseDecimal(std::string_view text);
// An exact decimal text of any length ("0.1000000000000227373675443232059478759765625",
// as a 6-byte real's exact value reads) rounded to the cent by the rule above; nothing when
// it is no decimal or its cents leave the 64-bit range.
std::optional<Money> RoundedAmount(std::string_view exactText);

// The value rounded to the cent; nothing when the cents leave the 64-bit range.
std::optional<Money> RoundToCents(const Decimal& value);
// quantity x rate, exact, rounded to the cent once; nothing when the cents leave the
// 64-bit range.
std::optional<Money> Times(const Decimal& quantity, const Decimal& rate);

}  // namespace ledger
