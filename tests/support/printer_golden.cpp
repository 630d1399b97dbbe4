/*
 * Both directions share one table of names. Writing puts a name or two hex digits in place of a
 * byte that would not read well; reading goes through the text once, takes plain characters as
 * they are and gives up at the first token it cannot resolve.
 */
#include "tests/support/printer_golden.h"

#include <charconv>
#include <cstdio>

namespace testing_support {

namespace {

struct NamedByte {
  std::string_view name;
  char byte;
};
constexpr NamedByte kNamedBytes[] = {{"ESC", '\x1B'}, {"CR", '\r'}, {"LF", '\n'}, {"FF", '\f'}};

std::optional<char> ByteOfToken(std::string_view token) {
  for (const NamedByte& named : kNamedBytes)
    if (named.name == token) return named.byte;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value, 16);
  // The length rules out "A" and "01B", and the end pointer rules out "4G", where the number stops
  // after one digit.
  if (token.size() != 2 || error != std::errc{} || end != token.data() + token.size())
    return std::nullopt;
  return static_cast<char>(value);
}

}  // namespace

std::string EscapedPrinterBytes(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    // A plain char may be negative, which would spoil both the range test and the two-digit hex
    // form.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127 && c != '<') {
      out += c;
      continue;
    }
    bool named = false;
    for (const NamedByte& n : kNamedBytes)
      if (n.byte == c) {
        out += "<" + std::string(n.name) + ">";
        named = true;
      }
    if (!named) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", u);
      out += hex;
    }
    if (c == '\n' || c == '\f') out += '\n';
  }
  // The text ends in a line break even for no bytes at all; the reader skips it.
  if (out.empty() || out.back() != '\n') out += '\n';
  return out;
}

std::optional<std::string> PrinterBytesOf(std::string_view escaped) {
  std::string bytes;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c == '\n') continue;
    if (c != '<') {
      bytes += c;
      continue;
    }
    const std::size_t close = escaped.find('>', i);
    if (close == std::string_view::npos) return std::nullopt;
    const std::optional<char> byte = ByteOfToken(escaped.substr(i + 1, close - i - 1));
    if (!byte) return std::nullopt;
    bytes += *byte;
    // The loop's own step then moves past the '>'.
    i = close;
  }
  return bytes;
}

}  // namespace testing_support
