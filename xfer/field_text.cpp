#include "xfer/field_text.h"

#include "kit/amount_text.h"
#include "kit/screen.h"
#include "records/picture.h"

namespace xfer {

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string StoredText(std::span<const std::uint8_t> record, records::StringField field) {
  std::string text = records::ReadString(record, field);
  if (text.size() > field.capacity) text.resize(field.capacity);
  return std::string(TrimRight(text));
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
  if (TrimRight(digits).empty()) return {};
  return Utf8(TrimRight(records::PictureMerge(digits, records::kPhonePicture, ' ')));
}

std::string MoneyText(long double amount) {
  return kit::AmountText(amount, 2);
}

std::string HoursText(float hours) {
  std::string text = kit::AmountText(hours, 2);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace xfer
