/*
 * Turns a CSV text into rows in one forward pass. ReadCsv wraps the text in a Reader, whose rows()
 * loop asks readField for one field at a time and then looks at the character it stopped on: a
 * comma means another field, a line break or the end closes the row. The position and the line
 * number are shared by these steps and only move forward. The first error ends the reading, and no
 * rows are returned with it.
 */
#include "xfer/csv_reader.h"

namespace xfer {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
  }

  platform::Outcome<std::vector<CsvRow>> rows() {
    std::vector<CsvRow> rows;
    while (at_ < text_.size()) {
      if (endOfLine()) continue;  // an empty line
      CsvRow row{line_, {}};
      for (;;) {
        std::string field;
        if (auto error = readField(field, row)) return platform::Failure{*error};
        row.fields.push_back(std::move(field));
        if (at_ < text_.size() && text_[at_] == ',') {
          // After a comma a further field is always read, even at the end of the text: "a," gives
          // two fields, the second empty.
          ++at_;
          continue;
        }
        if (at_ >= text_.size() || endOfLine()) break;
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

 private:
  // Steps over a line break at the position, if there is one.
  bool endOfLine() {
    // The caller makes sure that a character is left, since text_[at_] is read unchecked. A CR
    // without LF is not a line break.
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

  // The column counts fields, not characters: with two fields already in the row, the error is in
  // column 3. For an unclosed quote the line is the one where the text ran out.
  std::string error(const CsvRow& row, std::string_view what) const {
    return "line " + std::to_string(line_) + ", column " + std::to_string(row.fields.size() + 1) +
           ": " + std::string(what);
  }

  // The field at the position into `field`; the failure's text when it is not CSV.
  std::optional<std::string> readField(std::string& field, const CsvRow& row) {
    if (at_ < text_.size() && text_[at_] == '"') {
      ++at_;
      for (;;) {
        if (at_ >= text_.size()) return error(row, "a quoted field is not closed");
        const char ch = text_[at_++];
        if (ch == '"') {
          // A doubled quote stands for one: "a""b" in quotes is read as a"b, and the field goes
          // on.
          if (at_ < text_.size() && text_[at_] == '"') {
            field += '"';
            ++at_;
            continue;
          }
          break;
        }
        // Counting only LF makes a CR LF inside quotes one line, so later rows keep their right
        // line number.
        if (ch == '\n') ++line_;
        field += ch;
      }
      if (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n')
        return error(row, "text after the closing quote of a field");
      return std::nullopt;
    }
    while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\n' &&
           !text_.substr(at_).starts_with("\r\n")) {
      if (text_[at_] == '"') return error(row, "a quote inside a field that is not quoted");
      field += text_[at_++];
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

platform::Outcome<std::vector<CsvRow>> ReadCsv(std::string_view text) {
  return Reader(text).rows();
}

// Only one apostrophe goes: ''x becomes 'x.
std::string_view TextOfCell(std::string_view cell) {
  if (cell.starts_with('\'')) cell.remove_prefix(1);
  return cell;
}

}  // namespace xfer
