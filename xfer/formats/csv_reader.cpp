/*
 * Splits CSV text into rows on demand, moving one position forward through a view of the caller's
 * text, which must outlive the reader. next skips blank lines, then alternates between readField
 * and a look at the character that stopped it: a comma asks for another field, a line break or the
 * end closes the row. The line count advances with the position, also inside quoted fields, so an
 * error names the line reached.
 */
#include "xfer/formats/csv_reader.h"

namespace xfer {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
}

platform::Outcome<bool> CsvReader::next(CsvRow& row) {
  // endOfLine indexes the character at the position, so the bounds test has to come first.
  while (at_ < text_.size() && endOfLine()) {
  }  // empty lines
  if (at_ >= text_.size()) return false;
  row.line = line_;
  std::size_t count = 0;
  for (;;) {
    // Strings left from the previous row are refilled; the resize after the loop drops the surplus
    // of a longer one.
    if (count == row.fields.size()) row.fields.emplace_back();
    std::string& field = row.fields[count];
    field.clear();
    if (auto failed = readField(field, count + 1)) return platform::Failure{*failed};
    ++count;
    if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      // The next field is read even at the end of the text, so "a," gives two fields, the second
      // empty.
      continue;
    }
    if (at_ >= text_.size() || endOfLine()) break;
  }
  row.fields.resize(count);
  return true;
}

// Steps over a line break at the position, if there is one.
bool CsvReader::endOfLine() {
  if (text_.substr(at_).starts_with("\r\n")) {
    at_ += 2;
  } else if (text_[at_] == '\n') {
    ++at_;
  } else {
    return false;
  }
  ++line_;
  return true;
}

std::string CsvReader::error(std::size_t column, std::string_view what) const {
  return "line " + std::to_string(line_) + ", column " + std::to_string(column) + ": " +
         std::string(what);
}

// The field at the position into `field`; the failure's text when it is not CSV.
std::optional<std::string> CsvReader::readField(std::string& field, std::size_t column) {
  if (at_ < text_.size() && text_[at_] == '"') {
    ++at_;
    for (;;) {
      if (at_ >= text_.size()) return error(column, "a quoted field is not closed");
      const char ch = text_[at_++];
      if (ch == '"') {
        if (at_ < text_.size() && text_[at_] == '"') {
          field += '"';
          ++at_;
          continue;
        }
        break;
      }
      if (ch == '\n') ++line_;
      field += ch;
    }
    // next relies on a field stopping at a comma, a line break or the end.
    if (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\n' &&
        !text_.substr(at_).starts_with("\r\n"))
      return error(column, "text after the closing quote of a field");
    return std::nullopt;
  }
  // Up to a comma or a line break (a CR alone is text), taken at once.
  const std::size_t start = at_;
  while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\n' &&
         !text_.substr(at_).starts_with("\r\n")) {
    if (text_[at_] == '"') return error(column, "a quote inside a field that is not quoted");
    ++at_;
  }
  field.assign(text_.substr(start, at_ - start));
  return std::nullopt;
}

std::string_view TextOfCell(std::string_view cell) {
  if (cell.starts_with('\'')) cell.remove_prefix(1);
  return cell;
}

}  // namespace xfer
