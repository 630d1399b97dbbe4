/*
 * Converts long double values to and from two little-endian byte layouts, using integer arithmetic
 * on the significand. Both encoders get a 64-bit significand and a binary exponent from Normalise,
 * then add their own bias and lay out the bytes. The decoders reassemble the integer and let ldexp
 * scale it. TryRoundToReal48 goes through both Real48 directions and turns the overflow exception
 * into an empty result.
 */
#include "records/real48.h"

#include <cmath>

namespace records {

namespace {
constexpr std::uint64_t kBit39 = std::uint64_t{1} << 39;
constexpr std::uint64_t kBit40 = std::uint64_t{1} << 40;
constexpr int kReal48Bias = 129;
constexpr int kExtendedBias = 16383;
constexpr int kExtendedMaxExponent = 0x7FFF;

// |x| = significand × 2^(exponent − 63) with the significand's bit 63 set; x finite, not 0.
struct Normalised {
  std::uint64_t significand;
  int exponent;  // of the leading bit
};

Normalised Normalise(long double x) {
  int e = 0;
  const long double fraction = std::frexp(std::fabs(x), &e);  // in [0.5, 1)
  // The fraction times 2^64 lies in [2^63, 2^64), so it fits and has bit 63 set. For 1.0, frexp
  // gives 0.5 and e = 1, hence 2^63 and exponent 0.
  return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), e - 1};
}
}  // namespace

Real48Bytes EncodeReal48(long double x) {
  Real48Bytes b{};
  // Negative zero also ends here, so its sign is dropped.
  if (x == 0) return b;
  if (!std::isfinite(x)) throw Real48Overflow();
  Normalised n = Normalise(x);
  std::uint64_t top40 = n.significand >> 24;
  if ((n.significand >> 23) & 1) ++top40;  // the first bit below decides; ties go away from 0
  // Rounding up forty one-bits carries into bit 40. The carry must be settled before the range
  // checks, as it can lift the exponent from 0 to 1 or from 255 to 256.
  if (top40 == kBit40) {
    top40 = kBit39;
    ++n.exponent;
  }
  const int e = n.exponent + kReal48Bias;
  // Exponent byte 0 is kept for zero, so there are no denormals here.
  if (e <= 0) return b;
  if (e > 255) throw Real48Overflow();
  b[0] = static_cast<std::uint8_t>(e);
  // The leading one is implied, which frees its bit for the sign. For -2.5 the exponent byte is
  // 130 and the fraction's top byte 0x20, giving 82 00 00 00 00 A0.
  const std::uint64_t fraction = top40 & (kBit39 - 1);
  for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (std::signbit(x)) b[5] |= 0x80;
  return b;
}

long double DecodeReal48(const Real48Bytes& b) {
  if (b[0] == 0) return 0;
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= std::uint64_t{b[1 + i]} << (8 * i);
  const bool negative = (fraction >> 39) & 1;
  fraction &= kBit39 - 1;
  const long double magnitude =
      std::ldexp(static_cast<long double>(kBit39 | fraction), b[0] - kReal48Bias - 39);
  return negative ? -magnitude : magnitude;
}

Extended80Bytes EncodeExtended80(long double x) {
  Extended80Bytes b{};
  std::uint64_t significand = 0;
  int biased = 0;
  if (std::isnan(x)) {
    significand = std::uint64_t{3} << 62;
    biased = kExtendedMaxExponent;
  } else if (std::isinf(x)) {
    significand = std::uint64_t{1} << 63;
    biased = kExtendedMaxExponent;
  } else if (x != 0) {
    const Normalised n = Normalise(x);
    significand = n.significand;
    biased = n.exponent + kExtendedBias;
    // The smallest 80-bit denormal has exponent -16445, so biased is -62 and the shift 63, still
    // within the 64-bit word.
    if (biased <= 0) {  // a denormal: the exponent stays at its least, the bits move down
      significand >>= (1 - biased);
      biased = 0;
    }
  }
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  // Unlike the Real48 form, zero keeps its sign here.
  const int top = biased | (std::signbit(x) ? 0x8000 : 0);
  b[8] = static_cast<std::uint8_t>(top);
  b[9] = static_cast<std::uint8_t>(top >> 8);
  return b;
}

std::optional<long double> TryRoundToReal48(long double x) {
  if (!std::isfinite(x)) return std::nullopt;
  try {
    return RoundToReal48(x);
  } catch (const Real48Overflow&) {
    return std::nullopt;
  }
}

long double DecodeExtended80(const Extended80Bytes& b) {
  std::uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= std::uint64_t{b[i]} << (8 * i);
  const int top = b[8] | (b[9] << 8);
  const bool negative = top & 0x8000;
  const int biased = top & kExtendedMaxExponent;
  long double magnitude;
  if (biased == kExtendedMaxExponent) {
    // The shift drops the integer bit, so only the fraction bits tell infinity from not-a-number.
    magnitude = (significand << 1) == 0 ? HUGE_VALL : NAN;
  } else {
    // Read as significand × 2^(e − 63), which also gives a value to a significand whose
    // integer bit is clear (the blank state's bytes are such a one).
    const int e = (biased == 0 ? 1 : biased) - kExtendedBias;
    magnitude = std::ldexp(static_cast<long double>(significand), e - 63);
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace records
