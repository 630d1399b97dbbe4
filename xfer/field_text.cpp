/*
 * Turns stored field values into the text that is shown or exported. StoredView cuts a field out
 * of the record's bytes, and the other functions format such a text or a number, falling back to
 * the trimmed text where a date cannot be read.
 */
#include "xfer/field_text.h"

#include <algorithm>

#include "kit/amount_text.h"
#include "kit/screen.h"
#include "records/picture.h"

namespace xfer {

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view StoredView(std::span<const std::uint8_t> record, records::StringField field) {
  // The byte at the field's offset is the length, and the text follows it. A damaged length is
  // held to the capacity: 200 in a field of 20 reads 20 bytes, not the fields behind it.
  const std::size_t length = std::min<std::size_t>(record[field.offset], field.capacity);
  return TrimRight({reinterpret_cast<const char*>(record.data()) + field.offset + 1, length});
}

std::string StoredText(std::span<const std::uint8_t> record, records::StringField field) {
  return std::string(StoredView(record, field));
}

std::string Utf8(std::string_view cp437) {
  return kit::Cp437ToUtf8(cp437);
}

std::string DateText(std::string_view digits) {
  if (const auto date = DigitsDate(digits)) return IsoText(*date);
  return Utf8(TrimRight(digits));
}

std::string EntryDateText(std::string_view text) {
  if (const auto date = EntryDate(text)) return IsoText(*date);
  return Utf8(TrimRight(text));
}

std::string PhoneText(std::string_view digits) {
  // Tested before the merge, so a blank number stays empty whatever the picture would add.
  if (TrimRight(digits).empty()) return {};
  return Utf8(TrimRight(records::PictureMerge(digits, records::kPhonePicture, ' ')));
}

std::string MoneyText(long double amount) {
  return kit::AmountText(amount, 2);
}

std::string HoursText(float hours) {
  std::string text = kit::AmountText(hours, 2);
  // "7.50" becomes "7.5" and "8.00" becomes "8". Without the test for a point, "100" would shrink
  // to "1".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace xfer
