/*
 * Multiplies an hours field by a rate exactly, in decimal, and gives the field's text from that
 * product or, failing that, from a binary one.
 */
#include "billing/hourly_charge.h"

#include "billing/invoice.h"

namespace billing {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<ledger::Money> HourlyCharge(std::string_view hoursText, long double rate) {
  const auto hours = ledger::ParseDecimal(Trimmed(hoursText));
  const auto decimalRate = RateDecimal(rate);
  if (!hours || !decimalRate) return std::nullopt;
  return ledger::Times(*hours, *decimalRate);
}

std::string HourlyAmountText(std::string_view hoursText, long double rate) {
  if (const auto charge = HourlyCharge(hoursText, rate)) return ledger::AmountText(*charge);
  // Reached when either factor has no decimal; text that is no number counts as 0 hours.
  return AmountFieldText(ReadAmount(hoursText) * rate);
}

}  // namespace billing
