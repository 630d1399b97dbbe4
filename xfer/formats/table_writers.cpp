/*
 * Encodes single values as CSV fields, spreadsheet text cells and JSON strings. The predicates
 * CsvNeedsQuotes and NeedsApostrophe are separate so that CsvLine can write an ordinary value
 * without building a string. For a cell needing both, the apostrophe goes on first and the quotes
 * enclose it.
 */
#include "xfer/formats/table_writers.h"

#include <algorithm>
#include <cstdio>

namespace xfer {

bool CsvNeedsQuotes(std::string_view value) {
  const auto special = [](char ch) { return ch == ',' || ch == '"' || ch == '\r' || ch == '\n'; };
  return std::any_of(value.begin(), value.end(), special);
}

std::string CsvField(std::string_view value) {
  if (!CsvNeedsQuotes(value)) return std::string(value);
  std::string out = "\"";
  for (char ch : value) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

bool NeedsApostrophe(std::string_view value) {
  // The emptiness test must precede front(), which is undefined on an empty view.
  return !value.empty() &&
         std::string_view("=+-@\t\r'").find(value.front()) != std::string_view::npos;
}

std::string SpreadsheetText(std::string_view value) {
  if (!NeedsApostrophe(value)) return std::string(value);
  return "'" + std::string(value);
}

std::string JsonString(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  std::size_t plain = 0;  // the start of the characters not yet copied
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char ch = utf8[i];
    const auto byte = static_cast<unsigned char>(ch);
    // Bytes of 0x80 and up pass unchanged, so multi-byte UTF-8 stays whole; the unsigned copy
    // keeps them from comparing as negative.
    if (ch != '"' && ch != '\\' && byte >= 0x20) continue;
    out.append(utf8.substr(plain, i - plain));
    plain = i + 1;
    if (byte < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", byte);
      out += buf;
    } else {
      out += '\\';
      out += ch;
    }
  }
  out.append(utf8.substr(plain));
  return out + "\"";
}

}  // namespace xfer
