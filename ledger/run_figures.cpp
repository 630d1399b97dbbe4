#include "ledger/run_figures.h"

#include <algorithm>
#include <limits>

namespace ledger {

namespace {

using Wide = __int128;

// numerator / denominator for a positive denominator, rounded half up in size.
Wide RoundedQuotient(Wide numerator, Wide denominator) {
  const bool negative = numerator < 0;
  const Wide size = negative ? -numerator : numerator;
  Wide kept = size / denominator;
  if ((size % denominator) * 2 >= denominator) ++kept;
  return negative ? -kept : kept;
}

// numerator / denominator for a positive denominator, rounded towards zero.
Wide DownQuotient(Wide numerator, Wide denominator) {
  return numerator / denominator;
}

Money Clamped(Wide cents) {
  const Wide largest = std::numeric_limits<std::int64_t>::max();
  return Money::Cents(static_cast<std::int64_t>(std::clamp(cents, -largest, largest)));
}

}  // namespace

std::optional<Money> HourlyTuition(std::int64_t minutes, const Decimal& ratePerHour) {
  Wide scale = 1;
  for (int i = 0; i < ratePerHour.scale; ++i) scale *= 10;
  // minutes / 60 hours at units / 10^scale a hour, in cents.
  const Wide cents = RoundedQuotient(Wide{minutes} * ratePerHour.units * 100, scale * 60);
  if (cents > std::numeric_limits<std::int64_t>::max() ||
      cents < -std::numeric_limits<std::int64_t>::max())
    return std::nullopt;
  return Money::Cents(static_cast<std::int64_t>(cents));
}

Money PercentOf(Money amount, std::uint32_t percent) {
  return Clamped(RoundedQuotient(Wide{amount.cents()} * percent, 10000));
}

Money LateFee(int outMinute, const BillingSettings& settings) {
  const int late = outMinute - settings.closing - settings.grace;
  if (late <= 0) return Money();
  const int block = std::max(settings.block, 1);
  const std::int64_t blocks = (late + block - 1) / block;
  return Clamped(Wide{blocks} * settings.blockFee.cents());
}

Money PayerShare(const Subsidy& subsidy, Money charge, std::int64_t subsidisedMinutes) {
  Money share;
  switch (subsidy.per) {
    case SubsidyPer::Week:
      share = subsidy.amount;
      break;
    case SubsidyPer::Hour:
      share = Clamped(DownQuotient(Wide{subsidisedMinutes} * subsidy.amount.cents(), 60));
      break;
    case SubsidyPer::Percent:
      share = Clamped(DownQuotient(Wide{charge.cents()} * subsidy.percent, 10000));
      break;
  }
  return std::clamp(share, Money(), std::max(charge, Money()));
}

}  // namespace ledger
