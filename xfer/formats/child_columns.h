// Every exported field of the child record, in export order: the CSV header (and JSON
// key), how the field is stored in the record and so how it is shown. Import reads the
// same table the other way round.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "records/byte_record.h"
#include "records/child_record.h"

namespace xfer {

enum class ColumnKind {
  PaddedText,   // text the child form pads with spaces to the field's width
  CutText,      // text stored with its own length (state, rate unit, notes)
  DateDigits,   // picture digits of "##/##/####"; shown as ISO 8601 when a real date
  PhoneDigits,  // picture digits of "#-(###)-###-####"; shown through the picture
  ZipDigits,    // picture digits of "#####"; shown as stored
  Age,          // signed 8-bit number at `offset`
  Rate,         // 80-bit extended real at `offset`, shown with two decimals
  Money,        // Real48 at `offset`, shown with two decimals
};

struct ChildColumn {
  std::string_view header;
  ColumnKind kind;
  records::StringField field{};  // the string field, for the text and digit kinds
  std::size_t offset = 0;        // the number's offset, for Age, Rate and Money
};

constexpr bool IsNumberColumn(ColumnKind kind) {
  return kind == ColumnKind::Age || kind == ColumnKind::Rate || kind == ColumnKind::Money;
}

std::span<const ChildColumn> ChildColumns();

// The column's value of the record as export shows it, in UTF-8.
std::string ColumnText(const ChildColumn& column, const records::ChildRecord& child);

}  // namespace xfer
