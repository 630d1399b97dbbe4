/*
 * Checks that a long double becomes its exact decimal text, with no rounding and no trailing
 * zeros, and that values without a usable expansion give no text. Amounts also go through the
 * six-byte real and back.
 */
#include "store/exact_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "records/real48.h"

namespace {

struct DecimalCase {
  long double value;
  const char* text;
};

TEST(ExactDecimalTest, GivesTheWholeExpansionWithoutTrailingZeros) {
  // The last value is (2^63 + 1) * 2^-60 = 8 + 2^-60, which needs all 64 bits of the significand;
  // a shorter one would lose the final 1.
  const DecimalCase cases[] = {
      {0, "0"},
      {12.5L, "12.5"},
      {-12.5L, "-12.5"},
      {1234, "1234"},
      {std::ldexp(1.0L, 70), "1180591620717411303424"},
      {std::ldexp(1.0L, -10), "0.0009765625"},
      // 0.1 as a 6-byte real holds it: 0.1 rounded to 40 significant bits.
      {records::RoundToReal48(0.1L), "0.1000000000000227373675443232059478759765625"},
      // Either side of 60 bits after the point, and a 64-bit significand.
      {std::ldexp(3.0L, -60), "0.000000000000000002602085213965210641617886722087860107421875"},
      {std::ldexp(3.0L, -61), "0.0000000000000000013010426069826053208089433610439300537109375"},
      {std::ldexp(static_cast<long double>((1ull << 63) + 1), -60),
       "8.000000000000000000867361737988403547205962240695953369140625"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(store::ExactDecimal(value), text) << text;
}

TEST(ExactDecimalTest, ReadBackGivesTheSameSixByteReal) {
  for (const long double amount : {0.01L, 0.1L, -12.34L, 1234.56L, 9999.99L, 1e-30L, 1.7e38L}) {
    // Encoding first rounds the amount to what six bytes hold, so the text read back must encode
    // to identical bytes.
    const records::Real48Bytes bytes = records::EncodeReal48(amount);
    const auto text = store::ExactDecimal(records::DecodeReal48(bytes));
    ASSERT_TRUE(text);
    EXPECT_EQ(records::EncodeReal48(std::strtold(text->c_str(), nullptr)), bytes) << *text;
  }
}

TEST(ExactDecimalTest, NothingForValuesANumericColumnCannotHold) {
  EXPECT_FALSE(store::ExactDecimal(std::numeric_limits<long double>::quiet_NaN()));
  EXPECT_FALSE(store::ExactDecimal(-std::numeric_limits<long double>::infinity()));
  EXPECT_FALSE(store::ExactDecimal(std::numeric_limits<long double>::denorm_min()));
  // 2^-k needs exactly k decimals (2^-10 is 0.0009765625), so this value sits right at the limit.
  EXPECT_TRUE(store::ExactDecimal(std::ldexp(1.0L, -store::kNumericMaxScale)));
}

}  // namespace
