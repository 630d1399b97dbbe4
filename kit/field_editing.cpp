/*
 * Applies keystrokes to the value and cursor of one form field, and turns typed text into numbers
 * and amounts. The item says what the field allows, and the caller's EditState is changed in
 * place. Integers and amounts are edited as free strings: a changed copy is checked before it
 * replaces the value. Texts and pictures are edited as a row of fixed positions, where text beyond
 * the field's capacity is carried along untouched. A refused character leaves the state as it was.
 * Filling the last position leaves the cursor one place past it, which is how a full field is
 * recognised.
 */
#include "kit/field_editing.h"

#include <algorithm>
#include <charconv>

namespace kit::field {
namespace {

bool IsDigit(std::uint8_t ch) {
  return ch >= '0' && ch <= '9';
}

// First filter by kind alone; where a minus or point may stand is decided later on the whole
// candidate text. Text takes every code from 32 up, including those above 127.
bool Accepts(const ItemSpec& item, std::uint8_t ch) {
  switch (item.kind) {
    case ItemKind::Text:
      return ch >= 32;
    case ItemKind::Picture:
      return IsDigit(ch);
    case ItemKind::Integer:
      return IsDigit(ch);
    case ItemKind::Amount:
      return IsDigit(ch) || (ch == '-' && !item.noMinus) || (ch == '.' && item.decimals > 0);
    case ItemKind::Button:
      return false;
  }
  return false;
}

// A number as it may stand while being typed: "-", "12.", "" are all fine; the digit
// counts are those the field declares (0 = no limit on the integer part).
bool WellFormedEntry(const ItemSpec& item, std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const auto dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view decimals = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  const auto digitsOnly = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return IsDigit(c); });
  };
  // A second point ends up in the decimals part and fails here, so "1.2.3" is refused without
  // counting points.
  if (!digitsOnly(whole) || !digitsOnly(decimals)) return false;
  if (item.kind == ItemKind::Integer) return dot == std::string_view::npos;
  if (item.integerDigits > 0 && whole.size() > static_cast<std::size_t>(item.integerDigits))
    return false;
  return decimals.size() <= static_cast<std::size_t>(item.decimals);
}

// An integer's text within the field's range; text that is no number has no value to test.
bool InRange(const ItemSpec& item, std::string_view text) {
  if (item.kind != ItemKind::Integer || !IsNumber(text)) return true;
  const std::string_view number = TrimBlanks(text);
  long long value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Text with a point, such as "1.5", stops the conversion early, and a value too big for long
  // long sets ec; both count as out of range.
  if (ec != std::errc() || end != number.data() + number.size()) return false;
  return value >= item.minimum && value <= item.maximum;
}

// The index just past the last non-blank character: 2 for "AB  ", 0 for blank or empty text.
std::size_t AfterText(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : last + 1;
}

std::size_t LastPosition(std::size_t capacity) {
  return capacity > 0 ? capacity - 1 : 0;
}

// The last place the cursor may stand on: after the typed digits of a picture that closes
// up, else the field's last position.
std::size_t LastCursorPlace(const ItemSpec& item, std::string_view typed) {
  const std::size_t capacity = Capacity(item);
  if (item.kind == ItemKind::Picture && item.closesUp)
    return std::min(AfterText(typed.substr(0, std::min(typed.size(), capacity))), capacity);
  return LastPosition(capacity);
}

bool ClosesUp(const ItemSpec& item) {
  return item.kind != ItemKind::Picture || item.closesUp;
}

bool TypeIntoNumber(const ItemSpec& item, EditState& state, std::uint8_t ch) {
  std::string candidate = state.value;
  // A cursor beyond the text is pulled back to its end, so the character is appended there.
  const std::size_t at = std::min(state.cursor, candidate.size());
  if (state.insert || at == candidate.size())
    candidate.insert(at, 1, static_cast<char>(ch));
  else
    candidate[at] = static_cast<char>(ch);
  const auto width = static_cast<std::size_t>(std::max(item.width, 0));
  // Only growth is held to the width: a value already too wide can still be overtyped in place.
  if (candidate.size() > state.value.size() && candidate.size() > width) return false;
  // A value that was already malformed when set from outside must stay editable.
  if (WellFormedEntry(item, state.value) && !WellFormedEntry(item, candidate)) return false;
  // As with the form check above, the range binds only while the present value keeps it.
  if (InRange(item, state.value) && !InRange(item, candidate)) return false;
  state.value = std::move(candidate);
  state.cursor = at + 1;
  return true;
}

// Puts the character at the cursor's position, which may lie beyond the text. With capacity 5,
// value "AB" and cursor 4, typing C gives "AB  C" and cursor 5.
bool TypeIntoPositions(const ItemSpec& item, EditState& state, std::uint8_t ch) {
  const std::size_t capacity = Capacity(item);
  const std::size_t at = state.cursor;
  if (at >= capacity) return false;
  const std::size_t split = std::min(state.value.size(), capacity);
  std::string head = state.value.substr(0, split);
  const std::string tail = state.value.substr(split);
  if (head.size() < at) head.resize(at, ' ');
  if (state.insert) {
    // Inserting into a full row may push out a trailing blank but never a typed character: with
    // capacity 4, X at the start of "AB  " gives "XAB ", while "ABCD" refuses it.
    if (head.size() == capacity) {
      if (head.back() != ' ') return false;
      head.pop_back();
    }
    head.insert(at, 1, static_cast<char>(ch));
  } else if (at < head.size()) {
    head[at] = static_cast<char>(ch);
  } else {
    head.push_back(static_cast<char>(ch));
  }
  state.value = head + tail;
  state.cursor = at + 1;
  return true;
}

// A picture position is emptied, not closed up, so the other digits keep their places;
// only the last character of the value is removed outright.
void BlankPosition(std::string& value, std::size_t at) {
  // "1234" becomes "1 34" when index 1 is emptied and "123" when index 3 is.
  if (at >= value.size()) return;
  if (at + 1 == value.size())
    value.pop_back();
  else
    value[at] = ' ';
}

}  // namespace

// Counts the positions that can be typed into; for a picture these are its # marks, so its other
// characters take no place in the value.
std::size_t Capacity(const ItemSpec& item) {
  if (item.kind == ItemKind::Button) return 0;
  if (item.kind == ItemKind::Picture)
    return static_cast<std::size_t>(std::count(item.picture.begin(), item.picture.end(), '#'));
  return static_cast<std::size_t>(std::max(item.width, 0));
}

bool IsNumeric(ItemKind kind) {
  return kind == ItemKind::Integer || kind == ItemKind::Amount;
}

bool TypeCharacter(const ItemSpec& item, EditState& state, std::uint8_t ch) {
  if (!Accepts(item, ch)) return false;
  return IsNumeric(item.kind) ? TypeIntoNumber(item, state, ch)
                              : TypeIntoPositions(item, state, ch);
}

void EraseBeforeCursor(const ItemSpec& item, EditState& state) {
  if (state.cursor == 0) return;
  // The cursor steps back even when it stands beyond the text and there is nothing to remove.
  --state.cursor;
  if (!ClosesUp(item))
    BlankPosition(state.value, state.cursor);
  else if (state.cursor < state.value.size())
    state.value.erase(state.cursor, 1);
}

void EraseAtCursor(const ItemSpec& item, EditState& state) {
  // Keeps the part of a text or picture beyond its capacity from being erased. Numbers have no
  // such limit, so a value that is too wide can be shortened.
  if (!IsNumeric(item.kind) && state.cursor >= Capacity(item)) return;
  if (!ClosesUp(item))
    BlankPosition(state.value, state.cursor);
  else if (state.cursor < state.value.size())
    state.value.erase(state.cursor, 1);
}

void MoveLeft(EditState& state) {
  if (state.cursor > 0) --state.cursor;
}

void MoveRight(const ItemSpec& item, EditState& state) {
  // In a text the cursor may move past the typed characters up to the last position; in a number
  // it stops right after the text.
  const std::size_t limit =
      IsNumeric(item.kind) ? state.value.size() : LastCursorPlace(item, state.value);
  if (state.cursor < limit) ++state.cursor;
}

void MoveHome(EditState& state) {
  state.cursor = 0;
}

void MoveEnd(const ItemSpec& item, EditState& state) {
  if (IsNumeric(item.kind)) {
    state.cursor = state.value.size();
    return;
  }
  const std::size_t capacity = Capacity(item);
  const std::string_view shown = std::string_view(state.value).substr(0, capacity);
  // A full text of capacity 5 gives 4, on its last character and not after it.
  state.cursor = std::min(AfterText(shown), LastCursorPlace(item, state.value));
}

void ClampCursor(const ItemSpec& item, EditState& state) {
  // The limit is the capacity and not the last position, so a cursor left after a filled field
  // stays there and IsFull still holds.
  const std::size_t limit = IsNumeric(item.kind) ? state.value.size() : Capacity(item);
  state.cursor = std::min(state.cursor, limit);
}

std::size_t StartCursor(const ItemSpec& item, std::string_view value, CursorStart start) {
  if (start == CursorStart::FirstPosition) return 0;
  if (IsNumeric(item.kind)) {
    const std::size_t after = AfterText(value);
    const auto width = static_cast<std::size_t>(std::max(item.width, 0));
    // A number that fills its width starts with the cursor on its last character: "123.45" in
    // width 6 gives 5, not 6. One wider than the field starts after its text.
    return value.size() <= width ? std::min(after, LastPosition(width)) : after;
  }
  const std::size_t capacity = Capacity(item);
  return std::min(AfterText(value.substr(0, capacity)), LastCursorPlace(item, value));
}

bool IsFull(const ItemSpec& item, const EditState& state) {
  if (IsNumeric(item.kind))
    return item.width > 0 && state.value.size() >= static_cast<std::size_t>(item.width) &&
           state.cursor >= state.value.size();
  // Here the cursor alone decides; the value may still hold blanks.
  const std::size_t capacity = Capacity(item);
  return capacity > 0 && state.cursor >= capacity;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Needs at least one digit and allows one leading minus and one point: "5." and ".5" pass, while
// "", "-" and "1 2" do not.
bool IsNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (std::count(text.begin(), text.end(), '.') > 1) return false;
  bool digit = false;
  for (char c : text) {
    if (IsDigit(c))
      digit = true;
    else if (c != '.')
      return false;
  }
  return digit;
}

long double NumberValue(std::string_view text) {
  // This test comes first because from_chars would also read forms such as "1e5" or "inf". Text
  // that is no number, or is out of range, gives 0.
  if (!IsNumber(text)) return 0.0L;
  text = TrimBlanks(text);
  long double value = 0.0L;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0.0L;
}

// Pads the decimals and supplies a missing leading zero: "-.5" with 2 decimals gives "-0.50".
// Nothing is rounded or cut, so "1.234" stays as it is, and text that is no number comes back
// unchanged, blanks included.
std::string NormaliseAmount(std::string_view text, int decimals) {
  if (!IsNumber(text)) return std::string(text);
  std::string_view number = TrimBlanks(text);
  std::string out;
  if (number.front() == '-') {
    out = "-";
    number.remove_prefix(1);
  }
  const auto dot = number.find('.');
  const std::string_view whole = number.substr(0, dot);
  std::string fraction(dot == std::string_view::npos ? "" : number.substr(dot + 1));
  if (fraction.size() < static_cast<std::size_t>(std::max(decimals, 0)))
    fraction.resize(static_cast<std::size_t>(decimals), '0');
  out += whole.empty() ? "0" : std::string(whole);
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

// Changes only ASCII letters; codes above 127 pass through unchanged.
std::uint8_t UpperCase(std::uint8_t ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

}  // namespace kit::field
