/*
 * Checks the conversion between long double and two stored formats, the 6-byte real and the
 * 10-byte extended number. Fixed examples pin down the bytes, edge cases cover rounding, underflow
 * and overflow, and random byte patterns check that nothing is lost on a round trip. RoundToReal48
 * and TryRoundToReal48 give the value a real would hold.
 */
#include "records/real48.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

namespace records {
namespace {

// Takes the bytes in stored order: exponent first, then the fraction from its lowest byte up, with
// the sign in the top bit of the last. 12.5 is 1.5625 * 2^3, so the exponent is 0x81 + 3 = 0x84
// and the fraction .5625 gives 0x48.
Real48Bytes R(std::uint8_t e, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
              std::uint8_t b5) {
  return {e, b1, b2, b3, b4, b5};
}

TEST(Real48, StoredExamples) {
  const std::pair<long double, Real48Bytes> cases[] = {
      {1.0L, R(0x81, 0, 0, 0, 0, 0)},
      {12.5L, R(0x84, 0, 0, 0, 0, 0x48)},
      {-2.0L, R(0x82, 0, 0, 0, 0, 0x80)},
      {100.0L, R(0x87, 0, 0, 0, 0, 0x48)},
      {0.1L, R(0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)},
      {0.0L, R(0, 0, 0, 0, 0, 0)},
  };
  for (const auto& [x, bytes] : cases) {
    EXPECT_EQ(EncodeReal48(x), bytes) << static_cast<double>(x);
    // 0.1 has no exact binary form, so decoding gives only a nearby value.
    if (x != 0.1L) {
      EXPECT_EQ(DecodeReal48(bytes), x) << static_cast<double>(x);
    }
  }
}

TEST(Real48, RoundsToNearestTiesAwayAndCarriesIntoTheExponent) {
  // The step between neighbouring reals from 1 up to 2, as 39 fraction bits are stored.
  const long double ulp = std::ldexp(1.0L, -39);
  const std::pair<long double, Real48Bytes> cases[] = {
      // 41 one-bits: the 40 kept ones and a one below carry to 2.0.
      {std::ldexp(std::ldexp(1.0L, 41) - 1, -40), R(0x82, 0, 0, 0, 0, 0)},
      {1 + ulp / 2, R(0x81, 1, 0, 0, 0, 0)},        // a tie goes up
      {-(1 + ulp / 2), R(0x81, 1, 0, 0, 0, 0x80)},  // and away from zero when negative
      {1 + ulp / 4, R(0x81, 0, 0, 0, 0, 0)},        // below a half goes down
      {1 + ulp / 2 + ulp / 4, R(0x81, 1, 0, 0, 0, 0)},
  };
  for (const auto& [x, bytes] : cases) EXPECT_EQ(EncodeReal48(x), bytes) << static_cast<double>(x);
}

TEST(Real48, TooSmallIsZeroTooLargeThrows) {
  // Exponent byte 1 stands for 2^-128, the smallest size a real holds; half of that becomes zero
  // and is not rounded up.
  EXPECT_EQ(EncodeReal48(std::ldexp(1.0L, -128)), R(1, 0, 0, 0, 0, 0));
  EXPECT_EQ(EncodeReal48(std::ldexp(1.0L, -129)), R(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(EncodeReal48(-1e-300L), R(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(EncodeReal48(std::ldexp(2 - std::ldexp(1.0L, -39), 126)),
            R(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F));
  EXPECT_THROW(EncodeReal48(std::ldexp(1.0L, 127)), Real48Overflow);
  // Below 2^127 itself, but rounding to 40 bits carries it up to 2^127, which no exponent byte can
  // hold.
  EXPECT_THROW(EncodeReal48(std::ldexp(2 - std::ldexp(1.0L, -41), 126)), Real48Overflow);
  EXPECT_THROW(EncodeReal48(HUGE_VALL), Real48Overflow);
}

TEST(Real48, TryRoundGivesNothingForWhatNoRealHolds) {
  EXPECT_EQ(TryRoundToReal48(12.5L), 12.5L);
  EXPECT_EQ(TryRoundToReal48(-1e-300L), 0.0L);
  for (long double x : {std::ldexp(1.0L, 127), -std::ldexp(1.0L, 127), HUGE_VALL, -HUGE_VALL,
                        static_cast<long double>(NAN)})
    EXPECT_EQ(TryRoundToReal48(x), std::nullopt) << static_cast<double>(x);
}

TEST(Real48, ExponentZeroReadsAsZeroAndBlankIsTiny) {
  EXPECT_EQ(DecodeReal48(R(0, 0xFF, 0x12, 0x34, 0x56, 0xFF)), 0.0L);
  // Exponent 32 means 2^(32 - 129) = 2^-97, and the fraction bytes make it about 1.25 times that.
  const long double blank = DecodeReal48(R(32, 32, 32, 32, 32, 32));
  EXPECT_GT(blank, 7.8e-30L);
  EXPECT_LT(blank, 7.9e-30L);
}

TEST(Real48, EveryStoredValueSurvivesDecodeAndEncode) {
  std::mt19937_64 random(48);
  for (int i = 0; i < 20000; ++i) {
    Real48Bytes b;
    for (auto& byte : b) byte = static_cast<std::uint8_t>(random());
    // Every pattern with exponent 0 decodes to zero and would come back as six zero bytes, so
    // those are left out.
    if (b[0] == 0) b[0] = 1;
    EXPECT_EQ(EncodeReal48(DecodeReal48(b)), b);
  }
}

TEST(Extended80, MatchesTheHostFormatAndRoundTrips) {
  const long double values[] = {1.0L,     -2.5L,    0.1L,        RoundToReal48(0.1L),
                                0.0L,     -0.0L,    1e-4000L,    LDBL_TRUE_MIN,
                                LDBL_MIN, LDBL_MAX, -123456.78L, HUGE_VALL};
  for (long double x : values) {
    const Extended80Bytes b = EncodeExtended80(x);
    Extended80Bytes host{};
    // Copies just the ten bytes that carry the value; a long double may take more room in memory,
    // and the rest is padding.
    std::memcpy(host.data(), &x, host.size());
    EXPECT_EQ(b, host) << static_cast<double>(x);
    const long double back = DecodeExtended80(b);
    EXPECT_EQ(back, x) << static_cast<double>(x);
    // 0.0 and -0.0 compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(x));
  }
  // Unlike the real, this format stores the leading one bit, seen as 0x80; the exponent 0x3FFF
  // follows, low byte first.
  EXPECT_EQ(EncodeExtended80(1.0L), (Extended80Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
}

TEST(Extended80, ExactForEveryReal48Value) {
  std::mt19937_64 random(80);
  for (int i = 0; i < 20000; ++i) {
    Real48Bytes b;
    for (auto& byte : b) byte = static_cast<std::uint8_t>(random());
    const long double x = DecodeReal48(b);
    EXPECT_EQ(DecodeExtended80(EncodeExtended80(x)), x);
  }
}

TEST(Extended80, BlankStateRateIsTinyAndStoresAsRealZero) {
  Extended80Bytes blank;
  blank.fill(0x20);
  // The exponent 0x2020 is 8224, less the bias 16383 that makes 2^-8159, far below the smallest
  // real.
  const long double rate = DecodeExtended80(blank);
  EXPECT_GT(rate, 0.0L);
  EXPECT_LT(rate, 1e-2000L);
  EXPECT_EQ(EncodeReal48(rate), R(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(RoundToReal48(rate), 0.0L);
}

}  // namespace
}  // namespace records
