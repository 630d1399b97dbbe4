/*
 * Escapes single values for CSV and JSON and joins CSV fields into records. CsvRow does not call
 * SpreadsheetText, so a caller must apply that to its text cells beforehand.
 */
#include "xfer/table_writers.h"

#include <cstdio>

namespace xfer {

std::string CsvField(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char ch : value) {
    // A quote inside the value is doubled: a"b becomes "a""b".
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    row += CsvField(fields[i]);
  }
  return row + "\r\n";
}

std::string SpreadsheetText(std::string_view value) {
  if (value.empty() || std::string_view("=+-@\t\r'").find(value.front()) == std::string_view::npos)
    return std::string(value);
  return "'" + std::string(value);
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and be taken for control
    // characters below.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", byte);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace xfer
