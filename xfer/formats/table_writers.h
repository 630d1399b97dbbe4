// CSV (RFC 4180: quoted where needed, CR LF line ends) and JSON text, from UTF-8 values.
#pragma once

#include <string>
#include <string_view>

#include "xfer/base/output.h"

namespace xfer {

std::string CsvField(std::string_view value);
// Whether CsvField quotes the value.
bool CsvNeedsQuotes(std::string_view value);

// A text cell of a CSV table as a spreadsheet must take it: text that begins with '=', '+',
// '-', '@', a tab or a carriage return would run as a formula there, so it gets a leading
// apostrophe, which marks a cell as text. Text that begins with an apostrophe gets one
// more, so that reading drops exactly one from every text cell that begins with one
// (TextOfCell).
// Numbers that xfer4 writes itself (amounts, hours, ages) are no text cells.
std::string SpreadsheetText(std::string_view value);
// Whether SpreadsheetText gives the value an apostrophe.
bool NeedsApostrophe(std::string_view value);

// One CSV record, written field by field into the output and ended by end().
class CsvLine {
 public:
  explicit CsvLine(Output& out) : out_(out) {}
  CsvLine& operator<<(std::string_view value) {
    if (!first_) out_ << ',';
    first_ = false;
    if (CsvNeedsQuotes(value)) {
      out_ << CsvField(value);
    } else {
      out_ << value;
    }
    return *this;
  }
  // A cell of text as a spreadsheet must take it, or a number xfer4 wrote.
  void cell(std::string_view value, bool text) {
    if (text && NeedsApostrophe(value)) {
      *this << SpreadsheetText(value);
    } else {
      *this << value;
    }
  }
  void end() { out_ << "\r\n"; }

 private:
  Output& out_;
  bool first_ = true;
};

// A JSON string literal, quotes included. JSON is read by programs, not opened as a
// spreadsheet: its strings carry no apostrophe.
std::string JsonString(std::string_view utf8);

}  // namespace xfer
