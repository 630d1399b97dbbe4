// CSV (RFC 4180: quoted where needed, CR LF line ends) and JSON text, from UTF-8 values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xfer {

std::string CsvField(std::string_view value);
// Whether CsvField quotes the value.
bool CsvNeedsQuotes(std::string_view value);
// One record: the fields joined by commas, then CR LF.
std::string CsvRow(const std::vector<std::string>& fields);

// A text cell of a CSV table as a spreadsheet must take it: text that begins with '=', '+',
// '-', '@', a tab or a carriage return would run as a formula there, so it gets a leading
// apostrophe, which marks a cell as text. Text that begins with an apostrophe gets one
// more, so that reading drops exactly one from every text cell that begins with one
// (TextOfCell).
// Numbers that xfer4 writes itself (amounts, hours, ages) are no text cells.
std::string SpreadsheetText(std::string_view value);
// Whether SpreadsheetText gives the value an apostrophe.
bool NeedsApostrophe(std::string_view value);

// A JSON string literal, quotes included. JSON is read by programs, not opened as a
// spreadsheet: its strings carry no apostrophe.
std::string JsonString(std::string_view utf8);

}  // namespace xfer
