// The figures of a billing run's charges, each worked out exactly and rounded once: an hourly
// child's tuition, a percent of a charge, a late pick-up fee and a payer's part of a charge.
#pragma once

#include <cstdint>
#include <optional>

#include "ledger/billing.h"
#include "ledger/decimal.h"
#include "ledger/money.h"

namespace ledger {

// `minutes` at `ratePerHour`, exact, rounded half up to the cent once (1350 minutes at 3.25
// is 73.13); nothing when the cents leave the 64-bit range.
std::optional<Money> HourlyTuition(std::int64_t minutes, const Decimal& ratePerHour);

// `percent` hundredths of a percent of `amount`, rounded half up (10 % of 73.13 is 7.31).
Money PercentOf(Money amount, std::uint32_t percent);

// The fee of a sign-out at `outMinute` of its day: blockFee for every started block of
// minutes past closing + grace (18:00 is nothing, 18:15 one block, 18:16 two).
Money LateFee(int outMinute, const BillingSettings& settings);

// What `subsidy` pays of a tuition charge of `charge`, of which `subsidisedMinutes` fall on
// the subsidy's days: a week's amount, an hour's amount per hour or a percent, rounded down
// so that a remainder cent stays with the family, and never more than the charge.
Money PayerShare(const Subsidy& subsidy, Money charge, std::int64_t subsidisedMinutes);

}  // namespace ledger
