/*
 * Turns a minute of the day into the four digits a "##:##" field holds and back, and builds that
 * field with TypedMinute and Blank as its check.
 */
#include "attendance/time_field.h"

#include "records/attendance_record.h"

namespace attendance {

namespace {

constexpr const char* kTimePicture = "##:##";

}  // namespace

std::string DigitsOf(int minute) {
  // The colon belongs to the picture, not the value: "08:05" becomes "0805".
  const std::string text = records::TimeText(minute);
  return text.substr(0, 2) + text.substr(3, 2);
}

std::optional<int> TypedMinute(std::string_view digits) {
  if (digits.size() != 4) return std::nullopt;
  return records::MinuteOfTimeText(std::string(digits.substr(0, 2)) + ":" +
                                   std::string(digits.substr(2, 2)));
}

bool Blank(std::string_view digits) {
  // An empty string counts as blank too.
  return digits.find_first_not_of(' ') == std::string_view::npos;
}

kit::ItemSpec TimeItem(std::string label, int row, bool mayBeBlank, std::string_view blankMeans,
                       int col) {
  kit::ItemSpec item = kit::PictureItem(std::move(label), col, row, kTimePicture);
  // mayBeBlank is captured by value because the check runs after this function has returned.
  item.accepts = [mayBeBlank](std::string_view value) {
    return (mayBeBlank && Blank(value)) || TypedMinute(value).has_value();
  };
  item.eraseOnFirstKey = true;
  item.closesUp = true;
  item.refusal = mayBeBlank ? "A time such as 16:40, or blank " + std::string(blankMeans)
                            : "A time such as 08:05";
  return item;
}

}  // namespace attendance
