#include "kit/amount_text.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace kit {

namespace {

// Rounds the decimal digits of a non-negative number, given as "int.frac", to `decimals`
// places, half away from zero.
std::string RoundDecimalText(const std::string& exact, int decimals) {
  const std::size_t point = exact.find('.');
  std::string digits = exact.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : exact.substr(point + 1);
  fraction.resize(static_cast<std::size_t>(decimals) + 1, '0');
  const bool roundUp = fraction.back() >= '5';
  fraction.pop_back();
  std::string all = digits + fraction;
  if (roundUp) {
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i == 0) {
      all.insert(all.begin(), '1');
    } else {
      ++all[i - 1];
    }
  }
  const std::size_t intLength = all.size() - static_cast<std::size_t>(decimals);
  std::string out = all.substr(0, intLength);
  if (decimals > 0) out += "." + all.substr(intLength);
  return out;
}

}  // namespace

std::string AmountText(long double amount, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(amount)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%Lf", amount);
    return buf;
  }
  // The exact decimal expansion of the binary value, then rounded by hand, so that a value
  // such as 8.125 rounds up as on a till instead of to the even neighbour.
  const int size = std::snprintf(nullptr, 0, "%.80Lf", std::fabs(amount));
  std::vector<char> buf(static_cast<std::size_t>(size) + 1);
  std::snprintf(buf.data(), buf.size(), "%.80Lf", std::fabs(amount));
  std::string text = RoundDecimalText(buf.data(), decimals);
  // No minus sign on a value that rounds to zero.
  if (std::signbit(amount) && text.find_first_not_of("0.") != std::string::npos) {
    text.insert(text.begin(), '-');
  }
  return text;
}

}  // namespace kit
