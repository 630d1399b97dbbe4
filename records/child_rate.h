// A child's rate as the accounts count it: the decimal its stored value stands for, and
// whether it is a week's or an hour's.
#pragma once

#include <optional>

#include "ledger/decimal.h"
#include "records/child_record.h"

namespace records {

// The shortest decimal of at most ledger::kDecimalScale places that the rate is stored as
// (3.10 for the real nearest 3.1, a six-byte real's value); nothing when there is none.
std::optional<ledger::Decimal> RateDecimal(long double rate);

enum class RatePer { Week, Hour, Other };
// The child's Rate Per field: "WEEKLY", "HOURLY", or another.
RatePer RatePerOf(const ChildRecord& child);

}  // namespace records
