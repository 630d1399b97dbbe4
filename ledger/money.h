// Money in the accounts: whole cents in a signed 64-bit integer, a charge positive and a
// payment negative. No binary floating point is used on the way in or out.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ledger {

class Money {
 public:
  constexpr Money() = default;
  static constexpr Money Cents(std::int64_t cents) { return Money(cents); }
  constexpr std::int64_t cents() const { return cents_; }

  constexpr Money operator-() const { return Money(-cents_); }
  constexpr Money operator+(Money other) const { return Money(cents_ + other.cents_); }
  constexpr Money operator-(Money other) const { return Money(cents_ - other.cents_); }
  constexpr Money& operator+=(Money other) {
    cents_ += other.cents_;
    return *this;
  }
  constexpr Money& operator-=(Money other) {
    cents_ -= other.cents_;
    return *this;
  }
  constexpr auto operator<=>(const Money&) const = default;

 private:
  constexpr explicit Money(std::int64_t cents) : cents_(cents) {}
  std::int64_t cents_ = 0;
};

// The largest amount an entry takes: 9,999,999,999.99 either way, so that the sum of every
// entry a day care could make never leaves the 64-bit range.
inline constexpr Money kLargestAmount = Money::Cents(999'999'999'999);

// "105", "105.5", "-150.00", "+3.25": at most two digits after the point, within
// kLargestAmount; nothing otherwise (no spaces, no thousands separators, no exponent).
std::optional<Money> ParseAmount(std::string_view text);
// "-150.00", "0.05", "1234.50": two digits after the point, a minus sign when negative.
std::string AmountText(Money amount);

}  // namespace ledger
