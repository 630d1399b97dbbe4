// The 6-byte real of stored money, and the 80-bit extended real of the billing rate.
// Both are encoded and decoded bit by bit, independent of the host's own float formats.
// Money arithmetic is done in `long double` (80-bit extended on this platform).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace records {

using Real48Bytes = std::array<std::uint8_t, 6>;
using Extended80Bytes = std::array<std::uint8_t, 10>;

struct Real48Overflow : std::overflow_error {
  Real48Overflow() : std::overflow_error("floating point overflow") {}
};

// Round to nearest, ties away from zero; too small gives 0; too large throws Real48Overflow.
Real48Bytes EncodeReal48(long double x);
long double DecodeReal48(const Real48Bytes& b);  // exact; exponent byte 0 gives 0

Extended80Bytes EncodeExtended80(long double x);  // exact for every Real48 value
long double DecodeExtended80(const Extended80Bytes& b);

// The value as it is once stored as a Real48 (what a field or record holds).
inline long double RoundToReal48(long double x) {
  return DecodeReal48(EncodeReal48(x));
}
// The same, or nothing for a value no Real48 can hold (infinite, not a number, too large).
std::optional<long double> TryRoundToReal48(long double x);

}  // namespace records
