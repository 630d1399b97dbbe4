// Reading a CSV text (RFC 4180): fields split by commas, records by CR LF or LF, quoted
// fields with doubled quotes inside and line breaks kept. Empty lines are skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace xfer {

struct CsvRow {
  std::size_t line = 0;  // the line the row starts on, 1-based
  std::vector<std::string> fields;
};

struct CsvError {
  std::size_t line = 0;
  std::size_t field = 0;  // 1-based
  std::string what;
};

std::variant<std::vector<CsvRow>, CsvError> ReadCsv(std::string_view text);

// The text a text cell of a table xfer4 wrote stands for: one leading apostrophe dropped
// (SpreadsheetText adds it).
std::string_view TextOfCell(std::string_view cell);

}  // namespace xfer
