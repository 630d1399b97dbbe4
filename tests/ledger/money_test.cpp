/*
 * Checks how typed text becomes whole cents and back, with tables of cases run through the
 * ledger's functions. Amounts go from text to cents and back to text. Quantities and rates are
 * parsed as decimals, multiplied, and rounded once on the product, while exact values given as
 * text are rounded straight to cents. Input that does not fit must come back empty, not as a
 * nearby value.
 */
#include "ledger/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ledger/decimal.h"

namespace {

using ledger::Money;

TEST(Amounts, ParseAndTextAgreeAndRefuseWhatIsNoAmount) {
  struct Case {
    const char* typed;
    // Empty marks text that must be refused; the loop then skips the case before it looks at
    // `text`.
    std::optional<std::int64_t> cents;
    const char* text;
  } cases[] = {
      {"105", 10500, "105.00"},
      {"105.5", 10550, "105.50"},
      {"-150.00", -15000, "-150.00"},
      {"+3.25", 325, "3.25"},
      {".05", 5, "0.05"},
      {"-0.01", -1, "-0.01"},
      {"0", 0, "0.00"},
      {"9999999999.99", 999999999999, "9999999999.99"},
      {"10000000000.00", std::nullopt, ""},
      {"1.005", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"-", std::nullopt, ""},
      {".", std::nullopt, ""},
      {"1,000.00", std::nullopt, ""},
      {" 5", std::nullopt, ""},
      {"1e3", std::nullopt, ""},
      {"1.2.3", std::nullopt, ""},
      {"--5", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto amount = ledger::ParseAmount(c.typed);
    ASSERT_EQ(amount.has_value(), c.cents.has_value());
    if (!amount) continue;
    EXPECT_EQ(amount->cents(), *c.cents);
    EXPECT_EQ(ledger::AmountText(*amount), c.text);
  }
  // The lowest 64-bit value has no positive counterpart, so making the text by negating the cents
  // first would overflow here.
  EXPECT_EQ(ledger::AmountText(Money::Cents(INT64_MIN)), "-92233720368547758.08");
}

TEST(Rounding, HalfUpToTheCentOnTheExactProduct) {
  struct Case {
    const char* quantity;
    const char* rate;
    std::int64_t cents;
  } cases[] = {
      {"22.50", "3.25", 7313},  // 73.125: a binary product gives 73.12
      {"22.00", "3.25", 7150},
      {"0.1", "0.1", 1},   // 0.01 exactly
      {"0.05", "0.1", 1},  // 0.005 is half a cent: up
      {"0.049", "0.1", 0},
      {"-22.50", "3.25", -7313},  // a half cent away from zero
      {"73.125", "0.1", 731},     // a discount of 10 % on the exact charge
      {"1", "0.333333333", 33},
      {"3", "0.333333333", 100},
      {"99999999", "99999999", 999999980000000100},
      {"40", "2.675", 10700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quantity) + " x " + c.rate);
    const auto q = ledger::ParseDecimal(c.quantity);
    const auto r = ledger::ParseDecimal(c.rate);
    ASSERT_TRUE(q && r);
    // Rounding waits for the full product: 3 x 0.333333333 is 0.999999999 and gives 100 cents, not
    // 99.
    const auto product = ledger::Times(*q, *r);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->cents(), c.cents);
  }
  // Products beyond the 64-bit cents are refused, not wrapped.
  EXPECT_FALSE(ledger::Times(*ledger::ParseDecimal("999999999999999999"),
                             *ledger::ParseDecimal("999999999999999999")));
  // Longer than the limits: refused rather than rounded on the way in.
  EXPECT_FALSE(ledger::ParseDecimal("0.1234567891"));
  // Nineteen digits are refused, while the eighteen nines above must parse, since their results
  // are dereferenced.
  EXPECT_FALSE(ledger::ParseDecimal("1234567890123456789"));
}

// The digit after the cents decides alone: 73.1249... drops a 4 and gives 7312 however many nines
// follow, and -12.505 drops a 5 and moves away from zero to -1251.
TEST(Rounding, AnExactValueOfAnyLengthRoundsByItsFirstDroppedDigit) {
  struct Case {
    const char* exact;
    std::int64_t cents;
  } cases[] = {
      {"73.125", 7313},
      {"73.1249999999999999999999", 7312},
      {"0.1000000000000227373675443232059478759765625", 10},
      {"-12.505", -1251},
      {"-12.5049", -1250},
      {"0.005", 1},
      {"12", 1200},
      {"0.994999", 99},
      {"0.995", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exact);
    const auto rounded = ledger::RoundedAmount(c.exact);
    ASSERT_TRUE(rounded);
    EXPECT_EQ(rounded->cents(), c.cents);
  }
  EXPECT_FALSE(ledger::RoundedAmount("abc"));
  // 21 digits before the point would need about 1.2e22 cents, beyond the 9.2e18 that 64 bits hold.
  EXPECT_FALSE(ledger::RoundedAmount("123456789012345678901"));
}

}  // namespace
