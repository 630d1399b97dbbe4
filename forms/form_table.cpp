#include "forms/form_table.h"

#include <charconv>
#include <stdexcept>

#include "kit/field_editing.h"
#include "records/real48.h"

namespace forms {

kit::ItemSpec TextItem(std::string label, int col, int row, int width, int helpId,
                       std::string status) {
  kit::ItemSpec item;
  item.kind = kit::ItemKind::Text;
  item.label = std::move(label);
  item.col = col;
  item.row = row;
  item.width = width;
  item.helpId = helpId;
  item.status = std::move(status);
  return item;
}

kit::ItemSpec PictureItem(std::string label, int col, int row, std::string_view picture, int helpId,
                          std::string status) {
  kit::ItemSpec item = TextItem(std::move(label), col, row, static_cast<int>(picture.size()),
                                helpId, std::move(status));
  item.kind = kit::ItemKind::Picture;
  item.picture = std::string(picture);
  return item;
}

kit::ItemSpec ButtonItem(std::string label, int col, int row, int result, int hotKey, int helpId,
                         std::string status) {
  kit::ItemSpec item = TextItem(std::move(label), col, row, 0, helpId, std::move(status));
  item.kind = kit::ItemKind::Button;
  item.result = result;
  item.hotKey = hotKey;
  return item;
}

std::string Pad(std::string_view text, std::size_t width) {
  std::string out(text);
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

// The amount as the field shows it: two decimals, whatever the locale.
std::string AmountText(long double value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0.00";
  return std::string(buf, end);
}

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
      return std::to_string(static_cast<std::int8_t>(record[binding.field.offset]));
    case StoreRule::RateFromReal48:
      return AmountText(RateAsReal48(records::ReadExtended80(record, binding.field.offset)));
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
