// Reading a CSV text (RFC 4180): fields split by commas, records by CR LF or LF, quoted
// fields with doubled quotes inside and line breaks kept. Empty lines are skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"

namespace xfer {

struct CsvRow {
  std::size_t line = 0;  // the line the row starts on, 1-based
  std::vector<std::string> fields;
};

// The rows of a text one at a time, so that a large table is never held twice.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text);
  // The next row into `row` (whose fields keep their room for the next): true when there
  // was one, false at the end of the text. A failure names the line and field (1-based)
  // where the text is not CSV: "line L, column F: WHAT".
  platform::Outcome<bool> next(CsvRow& row);

 private:
  bool endOfLine();
  std::string error(std::size_t column, std::string_view what) const;
  std::optional<std::string> readField(std::string& field, std::size_t column);

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

// The text a text cell of a table xfer4 wrote stands for: one leading apostrophe dropped
// (SpreadsheetText adds it).
std::string_view TextOfCell(std::string_view cell);

}  // namespace xfer
