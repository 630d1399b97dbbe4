// The editing rules of form fields, free of any screen: which keystrokes a field takes,
// how the value and the cursor change, where the cursor starts, how amounts are tidied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/form.h"
#include "kit/look.h"

namespace kit::field {

// Positions a field offers for typing: its width, or the '#' count of a picture.
std::size_t Capacity(const ItemSpec& item);

bool IsNumeric(ItemKind kind);

// The value being edited, the cursor (0 = first position) and the typing mode.
// Text and picture cursors run from 0 to Capacity (Capacity = past the last position,
// the field is full); number cursors run from 0 to the length of the text.
struct EditState {
  std::string value;
  std::size_t cursor = 0;
  bool insert = false;
};

// Types one character at the cursor. Returns false, changing nothing, when the field
// refuses it. Text beyond the field's positions (leftovers of a longer stored value)
// is kept; in insert mode a trailing blank pushed past the last position is dropped,
// anything else pushed past it makes the field refuse the character.
bool TypeCharacter(const ItemSpec& item, EditState& state, std::uint8_t ch);
void EraseBeforeCursor(const ItemSpec& item, EditState& state);  // Backspace
void EraseAtCursor(const ItemSpec& item, EditState& state);      // Delete

void MoveLeft(EditState& state);
void MoveRight(const ItemSpec& item, EditState& state);
void MoveHome(EditState& state);
void MoveEnd(const ItemSpec& item, EditState& state);
// Keeps the cursor in range after the value changed from outside.
void ClampCursor(const ItemSpec& item, EditState& state);

// Where the cursor stands when the field gains focus.
std::size_t StartCursor(const ItemSpec& item, std::string_view value, CursorStart start);

// True when the field has taken its last position.
bool IsFull(const ItemSpec& item, const EditState& state);

// Digits with an optional leading '-' and at most one '.', at least one digit; blanks
// around it are allowed.
bool IsNumber(std::string_view text);
// The number a numeric field's text reads as, whatever the locale; 0 for text that is not
// a number (IsNumber).
long double NumberValue(std::string_view text);

// A number's text with exactly `decimals` decimals added ("50" -> "50.00", ".5" ->
// "0.50"); more decimals are kept as they are, and text that is no number is returned
// unchanged (an empty text stays empty).
std::string NormaliseAmount(std::string_view text, int decimals);

std::string_view TrimBlanks(std::string_view text);
std::uint8_t UpperCase(std::uint8_t ch);

}  // namespace kit::field
