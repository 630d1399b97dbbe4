/*
 * Converts between stored CP437 values, UTF-8 text and the forms shown to users. Both Cp437Text
 * and MessageText walk their input through NextCodePoint, but the first fails on a malformed
 * sequence while the second escapes it and goes on. The date functions try to read a real date and
 * fall back to the stored characters, so an odd value stays visible instead of vanishing.
 */
#include "xfer/formats/field_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "kit/amount_text.h"
#include "kit/screen.h"
#include "records/picture.h"

namespace xfer {

namespace {
// Below this every whole number of quarters is exact in a float.
constexpr float kExactQuarters = 1 << 24;
}  // namespace

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string Utf8(std::string_view cp437) {
  return kit::Cp437ToUtf8(cp437);
}

platform::Outcome<std::string> Cp437Text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    // Printable ASCII is itself in code page 437, so it is taken in runs.
    const std::size_t run = at;
    while (at < utf8.size() && utf8[at] >= 0x20 && utf8[at] < 0x7F) ++at;
    out.append(utf8.substr(run, at - run));
    // NextCodePoint reads the byte at the position at once, so it must not be called at the end of
    // the text.
    if (at == utf8.size()) break;
    const auto cp = NextCodePoint(utf8, at);
    if (!cp) return platform::Failure{"the text is not valid UTF-8"};
    const int ch = kit::UnicodeToCp437(*cp);
    if (ch < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*cp));
      return platform::Failure{std::string("the character ") + code +
                               " cannot be shown by BRELO (code page 437)"};
    }
    out += static_cast<char>(ch);
  }
  return out;
}

// The position moves only on success; MessageText counts on that to step one byte past a bad start
// and try again.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& at) {
  const auto b = static_cast<unsigned char>(s[at]);
  // The lead byte's top bits give the number of continuation bytes; a stray continuation byte
  // (10xxxxxx) matches no pattern and gives -1.
  const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || at + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. For C3 A9,
  // 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
  char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const auto cont = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    if ((cont >> 6) != 2) return std::nullopt;
    cp = (cp << 6) | (cont & 0x3F);
  }
  at += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::string MessageText(std::string_view utf8) {
  const auto escaped = [](std::string_view bytes) {
    std::string out;
    for (unsigned char byte : bytes) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      out += code;
    }
    return out;
  };
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t from = at;
    const auto cp = NextCodePoint(utf8, at);
    if (!cp) {
      out += escaped(utf8.substr(from, 1));
      at = from + 1;
    } else if (*cp < 0x20 || (*cp >= 0x7F && *cp < 0xA0)) {
      out += escaped(utf8.substr(from, at - from));
    } else {
      out += utf8.substr(from, at - from);
    }
  }
  return out;
}

std::optional<CalendarDate> TypedDate(std::string_view text) {
  // The length is tested first, which makes the fixed positions below valid. "03/09/2024" goes on
  // as "03092024", and DigitsDate decides whether it is a real date.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  return DigitsDate(std::string(text.substr(0, 2)) + std::string(text.substr(3, 2)) +
                    std::string(text.substr(6, 4)));
}

std::string DateText(std::string_view digits) {
  if (const auto date = DigitsDate(digits)) return IsoText(*date);
  return Utf8(TrimRight(digits));
}

std::string EntryDateText(std::string_view text) {
  if (const auto date = EntryDate(text)) return IsoText(*date);
  return Utf8(TrimRight(text));
}

std::string PhoneText(std::string_view digits) {
  // Tested before the merge, because the picture's own punctuation would remain after trimming
  // even with no digits.
  if (TrimRight(digits).empty()) return {};
  return Utf8(TrimRight(records::PictureMerge(digits, records::kPhonePicture, ' ')));
}

std::string MoneyText(long double amount) {
  return kit::AmountText(amount, 2);
}

std::string HoursText(float hours) {
  // Hours are mostly whole, half and quarter hours: those are written straight away, as
  // the trimmed two-decimal amount text writes them.
  const float quarters = hours * 4;
  // Negative values, minus zero included, and NaN fail this test and take the general path. The
  // upper bound also keeps the cast to 32 bits in range.
  if (!std::signbit(hours) && quarters < kExactQuarters && quarters == std::floor(quarters)) {
    static constexpr std::string_view kQuarter[] = {"", ".25", ".5", ".75"};
    const auto q = static_cast<std::uint32_t>(quarters);
    // 7.5 hours are 30 quarters: 30 / 4 is 7 and 30 % 4 is 2, which gives "7.5".
    return std::to_string(q / 4).append(kQuarter[q % 4]);
  }
  std::string text = kit::AmountText(hours, 2);
  // Without a decimal point the zeros belong to the whole number and must stay.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace xfer
