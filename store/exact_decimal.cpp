#include "store/exact_decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace store {

namespace {

// An unsigned whole number in base 10^9, least significant limb first.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint64_t n) {
    // The loop runs once even for zero, so digits() finds at least one limb.
    do {
      limbs_.push_back(static_cast<std::uint32_t>(n % kBase));
      n /= kBase;
    } while (n != 0);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      // This fits 64 bits: a limb under 10^9 times a factor under 2^32, plus a carry under 2^32.
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  // Multiplies by base^count in steps small enough not to overflow a limb's product.
  void multiplyByPower(std::uint32_t base, std::uint32_t step, int stepPower, int count) {
    // step has to equal base^stepPower. A count of 30 with a stepPower of 13 takes two big steps
    // and four single ones.
    for (; count >= stepPower; count -= stepPower) multiply(step);
    for (; count > 0; --count) multiply(base);
  }

  std::string digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      // Lower limbs need their leading zeros: limbs 5 and 1 stand for 1000000005.
      text.append(9 - part.size(), '0');
      text += part;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  std::vector<std::uint32_t> limbs_;
};

}  // namespace

namespace {

std::optional<std::string> Expansion(long double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (x == 0) return "0";
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);  // in [0.5, 1)
  std::uint64_t significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  int power = exponent - 64;  // |x| = significand * 2^power
  while ((significand & 1) == 0) {
    significand >>= 1;
    ++power;
  }
  if (-power > kNumericMaxScale) return std::nullopt;
  const std::string sign = std::signbit(x) ? "-" : "";
  // The common amounts: up to 60 bits after the point, each digit of the fraction got by
  // one multiplication by ten of what is left, in 64 bits.
  if (power < 0 && power >= -60) {
    const int scale = -power;
    const std::uint64_t mask = (std::uint64_t{1} << scale) - 1;
    std::string text = sign + std::to_string(significand >> scale) + ".";
    for (std::uint64_t rest = significand & mask; rest != 0; rest &= mask) {
      rest *= 10;
      text += static_cast<char>('0' + (rest >> scale));
    }
    return text;
  }

  BigDecimal number(significand);
  std::string text;
  if (power >= 0) {
    number.multiplyByPower(2, 1u << 29, 29, power);
    text = number.digits();
  } else {
    // significand / 2^k = significand * 5^k / 10^k: the digits of the product, with the
    // point k places from the right.
    const int scale = -power;
    number.multiplyByPower(5, 1'220'703'125u, 13, scale);  // 5^13
    std::string digits = number.digits();
    if (digits.size() <= static_cast<std::size_t>(scale))
      digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
    text = digits.substr(0, digits.size() - scale) + "." + digits.substr(digits.size() - scale);
  }
  return sign + text;
}

// The last expansions worked out, by the value's bits: the same amounts come again and
// again (a rate that was never typed has thousands of digits, and most children have it).
struct Remembered {
  std::array<unsigned char, sizeof(long double)> bits{};
  bool used = false;
  std::optional<std::string> text;
};

}  // namespace

std::optional<std::string> ExactDecimal(long double x) {
  static thread_local std::array<Remembered, 64> remembered;
  std::array<unsigned char, sizeof(long double)> bits{};
  // Of an x87 extended value only its own ten bytes: the rest of its storage is padding.
  constexpr std::size_t kValueBytes =
      std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
  std::memcpy(bits.data(), &x, kValueBytes);
  std::size_t slot = 0;
  for (const unsigned char byte : bits) slot = slot * 31 + byte;
  Remembered& entry = remembered[slot % remembered.size()];
  if (!entry.used || entry.bits != bits) entry = {bits, true, Expansion(x)};
  return entry.text;
}

}  // namespace store
