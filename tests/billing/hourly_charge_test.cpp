// The charge of hours at a rate, worked out exactly and rounded once.
#include "billing/hourly_charge.h"

#include <gtest/gtest.h>

#include "billing/invoice.h"
#include "records/real48.h"

namespace {

TEST(HourlyCharge, IsTheExactProductRoundedHalfUpOnce) {
  struct Case {
    const char* hours;
    long double rate;
    // No value means that no exact charge is given: the hours are empty or no plain number, or the
    // rate is no short decimal.
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"22.50", 3.25L, 7313},  // 73.125
      {"0.50", 1.05L, 53},     // 0.525, where the binary product reads 0.52
      {"12.25", 3.10L, 3798},  // 37.975
      {" 40.00 ", 2.50L, 10000},
      {"0", 3.10L, 0},
      {"", 3.25L, std::nullopt},
      {"4 hours", 3.25L, std::nullopt},
      {"1.5", 1.0L / 3, std::nullopt},  // a rate no short decimal gives
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    const auto charge = billing::HourlyCharge(c.hours, records::RoundToReal48(c.rate));
    // A mismatch ends the test here, so the expected cents below are read only where they exist.
    ASSERT_EQ(charge.has_value(), c.cents.has_value());
    if (charge) {
      EXPECT_EQ(charge->cents(), *c.cents);
    }
  }
  // The same hours and rate multiplied as binary reals give 0.52, so the 53 cents expected above
  // cannot come from that product.
  EXPECT_EQ(billing::AmountFieldText(billing::ReadAmount("0.50") * records::RoundToReal48(1.05L)),
            "0.52");
}

TEST(HourlyCharge, TheFieldFallsBackToTheBinaryProductWithoutAShortRate) {
  const long double third = records::RoundToReal48(1.0L / 3);
  EXPECT_EQ(billing::HourlyAmountText("3.00", third), billing::AmountFieldText(3.0L * third));
  EXPECT_EQ(billing::HourlyAmountText("0.50", records::RoundToReal48(1.05L)), "0.53");
  // The six-byte real is only close to 3.1, yet it must be read back as the short decimal, 31
  // units with no trailing zeros.
  EXPECT_EQ(billing::RateDecimal(records::RoundToReal48(3.1L))->units, 31);
}

}  // namespace
