/*
 * Finds a rate's decimal by printing it with more and more places, and sorts the rate's period
 * text into week, hour or other.
 */
#include "records/child_rate.h"

#include <cstdio>
#include <cstdlib>

#include "records/real48.h"

namespace records {

std::optional<ledger::Decimal> RateDecimal(long double rate) {
  const auto stored = TryRoundToReal48(rate);
  if (!stored) return std::nullopt;
  for (int places = 0; places <= ledger::kDecimalScale; ++places) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.*Lf", places, *stored);
    if (n <= 0 || n >= static_cast<int>(sizeof text)) return std::nullopt;
    // The first text that rounds back to the same six-byte real wins: 3.1 fails as "3" and passes
    // as "3.1".
    if (TryRoundToReal48(std::strtold(text, nullptr)) != stored) continue;
    return ledger::ParseDecimal(text);
  }
  return std::nullopt;
}

RatePer RatePerOf(const ChildRecord& child) {
  // Compared exactly as stored, so small letters or a different length give Other.
  const std::string per = child.get(child::ratePer);
  if (per == "WEEKLY") return RatePer::Week;
  if (per == "HOURLY") return RatePer::Hour;
  return RatePer::Other;
}

}  // namespace records
