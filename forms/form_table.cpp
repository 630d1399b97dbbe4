/*
 * Moves values between a record's bytes and the text of a form's fields, row by row. LoadFields
 * turns each bound row's bytes into text through LoadText, and StoreFields goes back through
 * StoreText, both picking the conversion by the row's StoreRule. A row's index is also its item's
 * index in the form, so Items must keep the table's order and length.
 */
#include "forms/form_table.h"

#include <stdexcept>

#include "kit/amount_text.h"
#include "kit/field_editing.h"
#include "records/real48.h"

namespace forms {

std::string Pad(std::string_view text, std::size_t width) {
  std::string out(text);
  // Text longer than the width is left whole, not cut.
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

std::vector<kit::ItemSpec> Items(const FormTable& table) {
  std::vector<kit::ItemSpec> items;
  items.reserve(table.size());
  for (const FormRow& row : table) items.push_back(row.item);
  return items;
}

std::size_t RowOf(const FormTable& table, std::size_t offset) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].binding && table[i].binding->field.offset == offset) return i;
  throw std::logic_error("form table has no row for the field");
}

namespace {

// The rate as a 6-byte real holds it; a value no 6-byte real can hold shows as 0.
long double RateAsReal48(long double rate) {
  return records::TryRoundToReal48(rate).value_or(0);
}

}  // namespace

std::string LoadText(const Binding& binding, std::span<const std::uint8_t> record) {
  switch (binding.rule) {
    case StoreRule::Padded:
    case StoreRule::Cut:
      return records::ReadString(record, binding.field);
    case StoreRule::LowByte:
      // The byte is read as signed, so a stored 200 shows as -56.
      return std::to_string(static_cast<std::int8_t>(record[binding.field.offset]));
    case StoreRule::RateFromReal48:
      // The rate is rounded on loading too, so the text shows the value as a 6-byte real would
      // hold it, even if the record's 80-bit value is finer.
      return kit::AmountText(RateAsReal48(records::ReadExtended80(record, binding.field.offset)),
                             2);
  }
  return {};
}

void StoreText(const Binding& binding, std::string_view text, std::span<std::uint8_t> record) {
  switch (binding.rule) {
    case StoreRule::Padded:
      records::StorePadded(record, binding.field, text);
      break;
    case StoreRule::Cut:
      records::StoreCut(record, binding.field, text);
      break;
    case StoreRule::LowByte:
      // The fraction is dropped before the mask: 300 is stored as 44, and -1 as 255, which loads
      // as -1 again.
      record[binding.field.offset] =
          static_cast<std::uint8_t>(static_cast<long>(kit::field::NumberValue(text)) & 0xFF);
      break;
    case StoreRule::RateFromReal48:
      records::StoreExtended80(record, binding.field.offset,
                               RateAsReal48(kit::field::NumberValue(text)));
      break;
  }
}

void LoadFields(kit::Form& form, const FormTable& table, std::span<const std::uint8_t> record) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].binding) form.setValue(i, LoadText(*table[i].binding, record));
}

void StoreFields(const kit::Form& form, const FormTable& table, std::span<std::uint8_t> record) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].binding && table[i].item.active)
      StoreText(*table[i].binding, form.value(i), record);
}

}  // namespace forms
