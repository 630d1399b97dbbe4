// A form as data: each row is a kit item plus the record field it edits and the rule by
// which the field's text is stored. One pair of functions copies a whole table from a
// record into the form and back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/form.h"
#include "records/byte_record.h"

namespace forms {

enum class StoreRule {
  Padded,          // padded with spaces (or cut) to the field's full width
  Cut,             // cut to the field's width, own length (pictures: the typed digits)
  LowByte,         // a whole number kept as its low 8 bits; not a number gives 0
  RateFromReal48,  // an amount: rounded to a 6-byte real, stored as an 80-bit real
};

struct Binding {
  StoreRule rule;
  records::StringField field;  // LowByte and RateFromReal48 use only its offset
};

struct FormRow {
  kit::ItemSpec item;
  std::optional<Binding> binding;  // none for buttons
};

using FormTable = std::vector<FormRow>;

// A status text followed by spaces up to `width`, so that it blanks a longer one.
std::string Pad(std::string_view text, std::size_t width);

std::vector<kit::ItemSpec> Items(const FormTable& table);
// The position of the row bound to the record field at `offset`; the table must have one.
std::size_t RowOf(const FormTable& table, std::size_t offset);

// Field text of a record value, and the record value of a field text.
std::string LoadText(const Binding& binding, std::span<const std::uint8_t> record);
void StoreText(const Binding& binding, std::string_view text, std::span<std::uint8_t> record);

// Every bound row: record -> form, and form -> record. Inactive items are only shown, so
// they are never stored and keep their record bytes exactly.
void LoadFields(kit::Form& form, const FormTable& table, std::span<const std::uint8_t> record);
void StoreFields(const kit::Form& form, const FormTable& table, std::span<std::uint8_t> record);

}  // namespace forms
