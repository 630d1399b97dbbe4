/*
 * Reads decimal texts and rounds values to whole cents with integers only, so no binary fraction
 * creeps in. PartsOf splits and checks a text for both ParseDecimal, which keeps the value exact,
 * and RoundedAmount, which rounds straight from the digits. RoundToCents and Times round through
 * DropDigits, and each way to money ends in the range check of CentsOf.
 */
#include "ledger/decimal.h"

#include <limits>
#include <string>

namespace ledger {

namespace {

using Wide = __int128;

Wide PowerOfTen(int n) {
  Wide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// value / 10^drop, rounded half away from zero.
Wide DropDigits(Wide value, int drop) {
  // A value with fewer than two decimals is scaled up instead: 7 with scale 0 has drop -2 and
  // becomes 700 cents.
  if (drop <= 0) return value * PowerOfTen(-drop);
  const Wide divisor = PowerOfTen(drop);
  const bool negative = value < 0;
  Wide size = negative ? -value : value;
  Wide kept = size / divisor;
  // Working on the size makes halves go away from zero: 731250 with drop 2 leaves 7312 and
  // remainder 50, and 50 * 2 reaches 100, so 7313 is kept.
  if ((size % divisor) * 2 >= divisor) ++kept;
  return negative ? -kept : kept;
}

std::optional<Money> CentsOf(Wide cents) {
  // The lowest 64-bit value is refused too, so the negative of an accepted amount also fits.
  if (cents > std::numeric_limits<std::int64_t>::max() ||
      cents < -std::numeric_limits<std::int64_t>::max())
    return std::nullopt;
  return Money::Cents(static_cast<std::int64_t>(cents));
}

// The sign, and the digits before and after the point, of a decimal text.
struct DecimalParts {
  bool negative = false;
  std::string_view whole, fraction;
};

std::optional<DecimalParts> PartsOf(std::string_view text) {
  DecimalParts parts;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    parts.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  parts.whole = text.substr(0, point);
  if (point != std::string_view::npos) parts.fraction = text.substr(point + 1);
  const auto digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // One empty side is fine (".5", "7."), but a lone sign or point holds no digits. A second point
  // ends up in the fraction and fails the digit check below.
  if (parts.whole.empty() && parts.fraction.empty()) return std::nullopt;
  if (!digits(parts.whole) || !digits(parts.fraction)) return std::nullopt;
  return parts;
}

}  // namespace

std::optional<Decimal> ParseDecimal(std::string_view text) {
  const auto parts = PartsOf(text);
  if (!parts) return std::nullopt;
  // Leading zeros do not count against the digit limit; the last one stays, so "000" is read as
  // "0".
  std::string_view whole = parts->whole;
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  if (parts->fraction.size() > static_cast<std::size_t>(kDecimalScale) ||
      whole.size() + parts->fraction.size() > static_cast<std::size_t>(kDecimalDigits))
    return std::nullopt;
  // At most 18 digits get here, which a 64-bit integer holds without overflow.
  std::int64_t units = 0;
  for (const char c : whole) units = units * 10 + (c - '0');
  for (const char c : parts->fraction) units = units * 10 + (c - '0');
  return Decimal{parts->negative ? -units : units, static_cast<int>(parts->fraction.size())};
}

std::optional<Money> RoundedAmount(std::string_view exactText) {
  const auto parts = PartsOf(exactText);
  if (!parts) return std::nullopt;
  std::string_view whole = parts->whole;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  // With 18 digits and no leading zero the amount is at least 10^19 cents, beyond 64 bits. Shorter
  // ones may still be too large, which CentsOf catches.
  if (whole.size() > 17) return std::nullopt;
  Wide cents = 0;
  for (const char c : whole) cents = cents * 10 + (c - '0');
  const std::string_view fraction = parts->fraction;
  for (std::size_t k = 0; k < 2; ++k)
    cents = cents * 10 + (k < fraction.size() ? fraction[k] - '0' : 0);
  // Half up: the first digit dropped decides, whatever follows it.
  if (fraction.size() > 2 && fraction[2] >= '5') ++cents;
  return CentsOf(parts->negative ? -cents : cents);
}

std::optional<Money> RoundToCents(const Decimal& value) {
  return CentsOf(DropDigits(value.units, value.scale - 2));
}

std::optional<Money> Times(const Decimal& quantity, const Decimal& rate) {
  const Wide exact = static_cast<Wide>(quantity.units) * rate.units;
  return CentsOf(DropDigits(exact, quantity.scale + rate.scale - 2));
}

}  // namespace ledger
