/*
 * Works out an age from the difference in years, less one while the birth month is still ahead.
 */
#include "records/age_rule.h"

#include <algorithm>

namespace records {

namespace {

int DigitsValue(std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

int AgeFromBirthDate(std::string_view birthDigits, const platform::DateTime& today) {
  const std::string_view digits = birthDigits.substr(0, 8);
  const int birthMonth = digits.size() < 2 ? 0 : DigitsValue(digits.substr(0, 2));
  const int birthYear = digits.size() < 8 ? 0 : DigitsValue(digits.substr(4, 4));
  const int years = today.year - birthYear;
  // This comes before the month is looked at: 17 years back gives 0 even when the birth month is
  // still ahead. In June 2024, 09152019 gives 5 years, then 4.
  if (years > 16) return 0;
  return birthMonth > today.month ? years - 1 : years;
}

}  // namespace records
