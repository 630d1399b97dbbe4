#include "kit/amount_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kit {

namespace {

using Wide = unsigned __int128;

// Up to this many decimals the scaled amount fits in 128 bits (10^19 < 2^64).
constexpr int kWideDecimals = 19;

Wide PowerOfTen(int n) {
  Wide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

void AppendDigits(std::string& out, Wide value, int minimumDigits) {
  char digits[40];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  for (; n < minimumDigits; ++n) digits[n] = '0';
  while (n > 0) out += digits[--n];
}

// |amount| * 10^decimals rounded half away from zero, from the exact binary value: the
// amount is m / 2^s with a 64-bit integer m, so the product m * 10^decimals is exact in 128
// bits and the bits shifted out decide the rounding. Only for |amount| < 2^64.
Wide ScaledAndRounded(long double magnitude, int decimals) {
  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1), or 0
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const int shift = 64 - exponent;  // magnitude = mantissa / 2^shift, shift >= 0
  const Wide product = static_cast<Wide>(mantissa) * PowerOfTen(decimals);
  if (shift >= 129) return 0;  // less than half of the last decimal's unit
  if (shift == 0) return product;
  const Wide whole = shift >= 128 ? 0 : product >> shift;
  const bool half = (product >> (shift - 1)) & 1;
  return whole + (half ? 1 : 0);
}

// The exact decimal expansion printed in full, then rounded by hand: for more decimals
// than 128-bit arithmetic carries.
std::string ExpandedAndRounded(long double magnitude, int decimals) {
  const int size = std::snprintf(nullptr, 0, "%.80Lf", magnitude);
  std::string exact(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(exact.data(), exact.size(), "%.80Lf", magnitude);
  exact.resize(static_cast<std::size_t>(size));
  const std::size_t point = exact.find('.');
  std::string all = exact.substr(0, point);
  std::string fraction = exact.substr(point + 1);
  fraction.resize(static_cast<std::size_t>(decimals) + 1, '0');
  const bool roundUp = fraction.back() >= '5';
  fraction.pop_back();
  all += fraction;
  if (roundUp) {
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i == 0) {
      all.insert(all.begin(), '1');
    } else {
      ++all[i - 1];
    }
  }
  const std::size_t intLength = all.size() - static_cast<std::size_t>(decimals);
  return all.substr(0, intLength) + "." + all.substr(intLength);
}

}  // namespace

std::string AmountText(long double amount, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(amount)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%Lf", amount);
    return buf;
  }
  // Rounded from the exact binary value, so that a value such as 8.125 rounds up as on a
  // till instead of to the even neighbour.
  const long double magnitude = std::fabs(amount);
  std::string text;
  bool zero = false;
  if (decimals > kWideDecimals) {
    text = ExpandedAndRounded(magnitude, decimals);
    zero = text.find_first_not_of("0.") == std::string::npos;
  } else if (magnitude >= 0x1p64L) {
    // A long double this large is a whole number: its digits are exact, its decimals zero.
    char buf[5000];
    std::snprintf(buf, sizeof buf, "%.0Lf", magnitude);
    text = buf;
    if (decimals > 0) text += "." + std::string(static_cast<std::size_t>(decimals), '0');
  } else {
    const Wide scaled = ScaledAndRounded(magnitude, decimals);
    const Wide unit = PowerOfTen(decimals);
    zero = scaled == 0;
    AppendDigits(text, scaled / unit, 1);
    if (decimals > 0) {
      text += '.';
      AppendDigits(text, scaled % unit, decimals);
    }
  }
  // No minus sign on a value that rounds to zero.
  if (std::signbit(amount) && !zero) text.insert(text.begin(), '-');
  return text;
}

}  // namespace kit
