#include "billing/hourly_charge.h"

#include <cstdio>
#include <cstdlib>

#include "billing/invoice.h"
#include "records/real48.h"

namespace billing {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<ledger::Decimal> RateDecimal(long double rate) {
  const auto stored = records::TryRoundToReal48(rate);
  if (!stored) return std::nullopt;
  for (int places = 0; places <= ledger::kDecimalScale; ++places) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.*Lf", places, *stored);
    if (n <= 0 || n >= static_cast<int>(sizeof text)) return std::nullopt;
    if (records::TryRoundToReal48(std::strtold(text, nullptr)) != stored) continue;
    return ledger::ParseDecimal(text);
  }
  return std::nullopt;
}

std::optional<ledger::Money> HourlyCharge(std::string_view hoursText, long double rate) {
  const auto hours = ledger::ParseDecimal(Trimmed(hoursText));
  const auto decimalRate = RateDecimal(rate);
  if (!hours || !decimalRate) return std::nullopt;
  return ledger::Times(*hours, *decimalRate);
}

std::string HourlyAmountText(std::string_view hoursText, long double rate) {
  if (const auto charge = HourlyCharge(hoursText, rate)) return ledger::AmountText(*charge);
  return AmountFieldText(ReadAmount(hoursText) * rate);
}

}  // namespace billing
