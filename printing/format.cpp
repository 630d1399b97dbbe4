#include "printing/format.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "records/picture.h"

namespace printing {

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

std::string RightJustify(std::string_view text, int width, char pad) {
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), pad) + std::string(text);
}

std::string LeftJustify(std::string_view text, int width, char pad) {
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(text) + std::string(w - text.size(), pad);
}

std::string PrintedAmount(long double amount) {
  constexpr int kAmountColumns = 6;
  const std::string text = AmountText(amount, 2);
  return text.size() >= kAmountColumns ? text : RightJustify(text, kAmountColumns, ' ');
}

std::string SeparatorLine(char c) {
  return std::string(kSeparatorWidth, c);
}

std::array<std::string, 5> ProviderHeading(const records::ProviderRecord& provider) {
  namespace p = records::provider;
  return {
      provider.get(p::dayCareName),
      provider.get(p::providerName),
      records::PictureMerge(provider.get(p::providerPhone), records::kPhonePicture, ' '),
      provider.get(p::providerAddress),
      provider.get(p::providerCity) + " " + provider.get(p::providerState) + "  " +
          provider.get(p::providerZip),
  };
}

}  // namespace printing
