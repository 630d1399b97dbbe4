// An amount as every screen, printout and export writes it.
#pragma once

#include <string>

namespace kit {

// The amount rounded to `decimals` places (halves away from zero, as on a till), with no
// leading spaces: 12.5 -> "12.50", -3 -> "-3.00", 0 -> "0.00".
std::string AmountText(long double amount, int decimals);

}  // namespace kit
