// A time of day typed in a form field of four digits ("##:##"), as the door's boxes take it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/form.h"

namespace attendance {

// The field's four digits of a minute of the day.
std::string DigitsOf(int minute);
// The minute typed as four digits; none for blank, and for anything else not a time.
std::optional<int> TypedMinute(std::string_view digits);
bool Blank(std::string_view digits);
// A time field at `row` and `col` of its box; `mayBeBlank` lets it be left blank, with
// `blankMeans` saying what blank stands for in its refusal.
kit::ItemSpec TimeItem(std::string label, int row, bool mayBeBlank,
                       std::string_view blankMeans = "while the child is here", int col = 14);

}  // namespace attendance
