#include "kit/amount_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

namespace kit {

namespace {

using Wide = unsigned __int128;

// Up to this many decimals the scaled amount fits in 128 bits (10^19 < 2^64).
constexpr int kWideDecimals = 19;
// The largest long double has 4933 digits before the point.
constexpr std::size_t kLongestPrinted = 4933 + 1 + 80 + 1;

Wide PowerOfTen(int n) {
  Wide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The digits of `value` with a point before the last `decimals` of them, at least one
// digit before the point, and a minus sign in front when `negative`.
std::string ScaledText(Wide value, int decimals, bool negative) {
  char text[48];
  char* at = text + sizeof text;
  int written = 0;
  const auto put = [&](unsigned digit) {
    if (written++ == decimals && decimals > 0) *--at = '.';
    *--at = static_cast<char>('0' + digit);
  };
  // Most amounts fit in 64 bits, where dividing by ten is a multiplication.
  for (; value > UINT64_MAX; value /= 10) put(static_cast<unsigned>(value % 10));
  for (auto small = static_cast<std::uint64_t>(value); small != 0 || written <= decimals;
       small /= 10)
    put(static_cast<unsigned>(small % 10));
  if (negative) *--at = '-';
  return std::string(at, text + sizeof text);
}

// The amount as (-1)^negative * m / 2^shift with a 64-bit integer m, read from the bits of
// the 80-bit extended real: 64 bits of mantissa with its leading bit, then 15 bits of
// exponent and the sign. Reading the bits keeps the common case off the x87 unit.
static_assert(std::numeric_limits<long double>::digits == 64);
constexpr int kExponentBias = 16383;
constexpr int kNotFinite = 0x7FFF;
struct Binary {
  std::uint64_t mantissa;
  int exponent;  // as stored: kNotFinite for infinities and NaNs
  int shift;
  bool negative;
};
Binary BinaryOf(long double amount) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &amount, sizeof bytes);
  Binary b{};
  std::memcpy(&b.mantissa, bytes, sizeof b.mantissa);
  const int top = bytes[8] | (bytes[9] << 8);
  b.exponent = top & 0x7FFF;
  b.negative = (top & 0x8000) != 0;
  b.shift = kExponentBias + 63 - (b.exponent == 0 ? 1 : b.exponent);
  return b;
}

// |amount| * 10^decimals rounded half away from zero, from the exact binary value: the
// product m * 10^decimals is exact in 128 bits and the bits shifted out decide the
// rounding. Only for |amount| < 2^64.
Wide ScaledAndRounded(const Binary& b, int decimals) {
  const Wide product = static_cast<Wide>(b.mantissa) * PowerOfTen(decimals);
  if (b.shift <= 0) return product << -b.shift;
  if (b.shift >= 129) return 0;  // less than half of the last decimal's unit
  const Wide whole = b.shift >= 128 ? 0 : product >> b.shift;
  const bool half = (product >> (b.shift - 1)) & 1;
  return whole + (half ? 1 : 0);
}

// The exact decimal expansion printed in full, then rounded by hand: for more decimals
// than 128-bit arithmetic carries.
std::string ExpandedAndRounded(long double magnitude, int decimals) {
  char printed[kLongestPrinted];
  std::snprintf(printed, sizeof printed, "%.80Lf", magnitude);
  const std::string_view exact(printed);
  const std::size_t point = exact.find('.');
  std::string all(exact.substr(0, point));
  std::string fraction(exact.substr(point + 1));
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
  // Rounded from the exact binary value, so that a value such as 8.125 rounds up as on a
  // till instead of to the even neighbour. No minus sign on a value that rounds to zero.
  const Binary b = BinaryOf(amount);
  if (b.exponent != kNotFinite && b.exponent < kExponentBias + 64 && decimals <= kWideDecimals) {
    const Wide scaled = ScaledAndRounded(b, decimals);
    return ScaledText(scaled, decimals, b.negative && scaled != 0);
  }
  if (!std::isfinite(amount)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%Lf", amount);
    return buf;
  }
  const long double magnitude = std::fabs(amount);
  std::string text;
  if (decimals > kWideDecimals) {
    text = ExpandedAndRounded(magnitude, decimals);
  } else {
    // At 2^64 and above a long double is a whole number: its digits are exact, its
    // decimals zero.
    char buf[kLongestPrinted];
    std::snprintf(buf, sizeof buf, "%.0Lf", magnitude);
    text = buf;
    if (decimals > 0) text += "." + std::string(static_cast<std::size_t>(decimals), '0');
  }
  if (std::signbit(amount) && text.find_first_not_of("0.") != std::string::npos)
    text.insert(text.begin(), '-');
  return text;
}

}  // namespace kit
