/*
 * Describes every exported field of a child record in one table and turns a field into text. A row
 * of kColumns names the header, the kind and the place in the record; ColumnText uses the kind to
 * choose both how the bytes are read and how they are written. Callers walk ChildColumns and call
 * ColumnText for each column, so the order of the table is the order of the export, and its
 * headers serve as CSV headings and JSON keys.
 */
#include "xfer/formats/child_columns.h"

#include <array>

#include "xfer/formats/field_text.h"

namespace xfer {

namespace {

namespace c = records::child;
using K = ColumnKind;

constexpr ChildColumn Text(std::string_view header, records::StringField f) {
  return {header, K::PaddedText, f};
}
constexpr ChildColumn Cut(std::string_view header, records::StringField f) {
  return {header, K::CutText, f};
}
constexpr ChildColumn Date(std::string_view header, records::StringField f) {
  return {header, K::DateDigits, f};
}
constexpr ChildColumn Phone(std::string_view header, records::StringField f) {
  return {header, K::PhoneDigits, f};
}
// Numbers have no length byte, so the field stays empty and only the offset is set. The kind must
// be Age, Rate or Money, the ones for which ColumnText reads the offset.
constexpr ChildColumn Number(std::string_view header, ColumnKind kind, std::size_t offset) {
  return {header, kind, {}, offset};
}

// A new field needs only a row here, as the array takes its size from the list. Moving a row moves
// the column in the CSV, and changing a header changes the JSON key. The numbered dates count from
// 1, in the header as in the call.
constexpr std::array kColumns{
    Text("childName", c::childName),
    Text("room", c::room),
    Phone("homePhone", c::homePhone),
    Number("age", K::Age, c::age),
    Text("sex", c::sex),
    Date("startDate", c::startDate),
    Date("endDate", c::endDate),
    Date("birthDate", c::birthDate),
    Text("fatherName", c::fatherName),
    Phone("fatherWorkPhone", c::fatherWorkPhone),
    Phone("fatherHomePhone", c::fatherHomePhone),
    Text("motherName", c::motherName),
    Phone("motherWorkPhone", c::motherWorkPhone),
    Phone("motherHomePhone", c::motherHomePhone),
    Text("address", c::address),
    Cut("state", c::state),
    Text("city", c::city),
    ChildColumn{"zip", K::ZipDigits, c::zip},
    Text("pickUp1Name", c::pickUp1Name),
    Text("pickUp1Relation", c::pickUp1Relation),
    Text("pickUp2Name", c::pickUp2Name),
    Text("pickUp2Relation", c::pickUp2Relation),
    Text("emergency1Name", c::emergency1Name),
    Phone("emergency1Phone", c::emergency1Phone),
    Text("emergency2Name", c::emergency2Name),
    Phone("emergency2Phone", c::emergency2Phone),
    Number("rateAmount", K::Rate, c::rateAmount),
    Cut("ratePer", c::ratePer),
    Number("balanceOwed", K::Money, c::balanceOwed),
    Text("pediatrician", c::pediatrician),
    Phone("pediatricianPhone", c::pediatricianPhone),
    Date("dtpDate1", c::dtpDate(1)),
    Date("dtpDate2", c::dtpDate(2)),
    Date("dtpDate3", c::dtpDate(3)),
    Date("dtpDate4", c::dtpDate(4)),
    Date("dtpDate5", c::dtpDate(5)),
    Date("polioDate1", c::polioDate(1)),
    Date("polioDate2", c::polioDate(2)),
    Date("polioDate3", c::polioDate(3)),
    Date("polioDate4", c::polioDate(4)),
    Date("mmrDate1", c::mmrDate(1)),
    Date("mmrDate2", c::mmrDate(2)),
    Date("hibDate1", c::hibDate(1)),
    Date("hibDate2", c::hibDate(2)),
    Date("hibDate3", c::hibDate(3)),
    Date("hibDate4", c::hibDate(4)),
    Date("hepatitisDate1", c::hepatitisDate(1)),
    Date("hepatitisDate2", c::hepatitisDate(2)),
    Date("hepatitisDate3", c::hepatitisDate(3)),
    Date("hepatitisDate4", c::hepatitisDate(4)),
    Text("insuranceCarrier", c::insuranceCarrier),
    Text("policyNumber", c::policyNumber),
    Text("allergies", c::allergies),
    Cut("notes", c::notes),
    Number("paidYearToDate", K::Money, c::paidYearToDate),
};

}  // namespace

// The span leads into a static table and stays valid for the whole run.
std::span<const ChildColumn> ChildColumns() {
  return kColumns;
}

// The kind decides which member of the column is used: the text, date and phone kinds read
// `field`, the number kinds read `offset`. A row with the wrong kind would decode bytes from the
// wrong place.
std::string ColumnText(const ChildColumn& column, const records::ChildRecord& child) {
  const auto& bytes = child.bytes();
  switch (column.kind) {
    case K::PaddedText:
    case K::CutText:
    case K::ZipDigits:
      // The three kinds are read alike here. A zip stays text, so leading zeros are kept.
      return Utf8(StoredView(bytes, column.field));
    case K::DateDigits:
      return DateText(StoredView(bytes, column.field));
    case K::PhoneDigits:
      return PhoneText(StoredView(bytes, column.field));
    case K::Age:
      // The byte is signed: 0xFF gives -1, where without the cast it would give 255.
      return std::to_string(static_cast<std::int8_t>(bytes[column.offset]));
    case K::Rate:
      // A rate is stored as an 80-bit extended number and the other amounts as 48-bit reals. They
      // print alike, but reading one as the other would give a meaningless amount, which is why
      // they are separate kinds.
      return MoneyText(records::ReadExtended80(bytes, column.offset));
    case K::Money:
      return MoneyText(records::ReadReal48(bytes, column.offset));
  }
  // Reached only by a kind that has no case above; the cell is then empty.
  return {};
}

}  // namespace xfer
