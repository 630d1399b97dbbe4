// The charge of a child paid by the hour, by the accounts' one rounding rule: the hours as
// the field shows them and the rate as the decimal its six bytes were typed as, multiplied
// exactly and rounded half up to the cent once (22.50 hours at 3.25 is 73.13), so that the
// Amount Due the invoice shows is the charge it posts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledger/decimal.h"
#include "records/child_rate.h"

namespace billing {

// The rate's decimal, as the accounts count it (records/child_rate.h).
using records::RateDecimal;

// `hoursText` (a field's text, "22.50") times `rate`, exact and rounded once; nothing when
// the hours are no plain decimal or the rate has no short decimal.
std::optional<ledger::Money> HourlyCharge(std::string_view hoursText, long double rate);

// The Amount Due field's text for the hours at the rate: HourlyCharge's amount, or, when
// there is none, the binary product as the field always had it.
std::string HourlyAmountText(std::string_view hoursText, long double rate);

}  // namespace billing
