// How xfer4 shows stored values: text converted from CP437 to UTF-8 without its padding,
// dates as ISO 8601 when their digits form a real date, phones through their picture,
// money with two decimals.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/calendar_date.h"
#include "platform/outcome.h"
#include "records/byte_record.h"

namespace xfer {

// The field's characters (CP437), cut to the field's width, trailing spaces dropped; or
// the same characters where the record holds them.
using records::StoredText;
using records::StoredView;
std::string Utf8(std::string_view cp437);
// UTF-8 text in code page 437, or why it cannot be: malformed, or a character BRELO cannot
// show.
platform::Outcome<std::string> Cp437Text(std::string_view utf8);
// The CP437 text without its trailing spaces.
std::string_view TrimRight(std::string_view text);

// One UTF-8 sequence at `at`, stepping over it; nothing for a malformed one.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& at);
// Text taken from a file (a CSV header, a file name, a link's target) as a message shows
// it: each control character (C0, DEL, C1, line breaks included) and each byte of a
// malformed UTF-8 sequence is written as \xNN, so that the text cannot move the cursor,
// change colours or retitle the terminal. Other text is unchanged.
std::string MessageText(std::string_view utf8);

using platform::CalendarDate;
using platform::DigitsDate;
using platform::EntryDate;
using platform::IsoText;
using platform::IsRealDate;

// A date typed on the command line as MM/DD/YYYY; none unless it is a real one.
std::optional<CalendarDate> TypedDate(std::string_view text);
// Picture digits of a date: ISO 8601 when real, otherwise as stored (UTF-8).
std::string DateText(std::string_view digits);
// An entry date: ISO 8601 when it reads as one, otherwise as stored (UTF-8).
std::string EntryDateText(std::string_view text);
// Picture digits of a phone as the screen shows them, trailing spaces dropped; empty when
// nothing was typed.
std::string PhoneText(std::string_view digits);
// Two decimals, a minus sign for a negative amount: "-12.50".
std::string MoneyText(long double amount);
// Hours of care: at most two decimals, no trailing zeros: "8", "7.5".
std::string HoursText(float hours);

}  // namespace xfer
