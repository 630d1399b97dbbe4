// The child's age in whole years from the birth date's picture digits and today's date, as
// the child form works it out; xfer4's import gives a child without an age the same one.
#pragma once

#include <string_view>

#include "platform/clock.h"

namespace records {

// Month from digits 1-2, year from digits 5-8 of the first eight characters; a missing
// digit or text that is not a number counts as 0. More than 16 years back gives 0; the day
// of the month plays no part; a later year gives a negative age.
int AgeFromBirthDate(std::string_view birthDigits, const platform::DateTime& today);

}  // namespace records
