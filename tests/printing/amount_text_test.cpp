// The amount text against a reference that prints the exact decimal expansion of the
// binary value and rounds it by hand: the same digits for every value the stored reals hold.
#include "kit/amount_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "records/real48.h"

namespace {

std::string ReferenceAmountText(long double amount, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(amount)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%Lf", amount);
    return buf;
  }
  const int size = std::snprintf(nullptr, 0, "%.80Lf", std::fabs(amount));
  std::vector<char> buf(static_cast<std::size_t>(size) + 1);
  std::snprintf(buf.data(), buf.size(), "%.80Lf", std::fabs(amount));
  const std::string exact = buf.data();
  const std::size_t point = exact.find('.');
  std::string fraction = exact.substr(point + 1);
  fraction.resize(static_cast<std::size_t>(decimals) + 1, '0');
  const bool roundUp = fraction.back() >= '5';
  fraction.pop_back();
  std::string all = exact.substr(0, point) + fraction;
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
  std::string text = all.substr(0, intLength);
  if (decimals > 0) text += "." + all.substr(intLength);
  if (std::signbit(amount) && text.find_first_not_of("0.") != std::string::npos)
    text.insert(text.begin(), '-');
  return text;
}

void ExpectAsReference(long double x, int decimals) {
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.25Lg (%d decimals)", x, decimals);
  EXPECT_EQ(kit::AmountText(x, decimals), ReferenceAmountText(x, decimals)) << shown;
}

// Each value, its neighbours as a long double, and its nearest 6-byte real, either sign.
void ExpectNeighbourhoodAsReference(long double x, int decimals) {
  for (long double v : {x, std::nextafter(x, 0.0L), std::nextafter(x, HUGE_VALL)}) {
    for (long double signed_ : {v, -v}) {
      ExpectAsReference(signed_, decimals);
      if (const auto stored = records::TryRoundToReal48(signed_))
        ExpectAsReference(*stored, decimals);
    }
  }
}

TEST(AmountTextReference, HardValues) {
  std::vector<long double> values{
      0.0L, 0.005L, 0.0049999L, 0.0050001L, 0.125L,  0.375L,  8.125L,  99.995L, 999999.995L, 0.5L,
      1.5L, 2.5L,   9.5L,       1e-30L,     0x1p63L, 0x1p64L, 0x1p65L, 1e30L,   1e4000L};
  // Halves at every digit: 5 in the place after the last decimal, over every magnitude.
  for (long double unit = 1; unit < 1e15L; unit *= 10) {
    for (int digit = 0; digit <= 9; ++digit) {
      values.push_back(unit * digit + 0.005L);
      values.push_back(unit * digit + 0.5L);
      values.push_back(unit * digit + 0.05L);
      values.push_back(unit * (digit + 1) - 0.005L);
    }
  }
  // The largest and the smallest 6-byte reals.
  values.push_back(records::DecodeReal48({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  values.push_back(records::DecodeReal48({0x01, 0, 0, 0, 0, 0}));
  values.push_back(records::DecodeReal48({0x20, 0x20, 0x20, 0x20, 0x20, 0x20}));
  values.push_back(std::numeric_limits<long double>::denorm_min());
  values.push_back(std::numeric_limits<long double>::max());
  for (long double x : values) {
    for (int decimals : {2, 0, 1, 3, 19, 20, 30}) ExpectNeighbourhoodAsReference(x, decimals);
  }
  for (long double x : {HUGE_VALL, -HUGE_VALL, std::nanl("")}) ExpectAsReference(x, 2);
  ExpectAsReference(12.345L, -1);
}

TEST(AmountTextReference, RandomStoredReals) {
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 30000; ++i) {
    const std::uint64_t bits = random();
    records::Real48Bytes b;
    std::memcpy(b.data(), &bits, b.size());
    ExpectAsReference(records::DecodeReal48(b), 2);
  }
  // The hours as singles, the billing rate as any extended real.
  for (int i = 0; i < 10000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    float hours;
    std::memcpy(&hours, &bits, sizeof hours);
    ExpectAsReference(hours, 2);
  }
  for (int i = 0; i < 1000; ++i) {
    records::Extended80Bytes e;
    const std::uint64_t low = random(), high = random();
    std::memcpy(e.data(), &low, 8);
    std::memcpy(e.data() + 8, &high, 2);
    ExpectAsReference(records::DecodeExtended80(e), 2);
  }
  // Amounts as typed: cents, stored as 6-byte reals.
  for (int cents = -200000; cents <= 200000; cents += 13)
    ExpectAsReference(records::RoundToReal48(cents / 100.0L), 2);
}

}  // namespace
