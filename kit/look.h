// The look and input behaviour the kit gives windows and data-entry forms.
#pragma once

#include <array>
#include <cstdint>

namespace kit {

using ColourGroup = std::array<std::uint8_t, 4>;

enum class LetterCase { Upper = 1, AsTyped = 3 };
enum class CursorStart { FirstPosition = 0, AfterText = 2 };

// A full field hands the next character typed into it on to the next field.
constexpr unsigned kAutoAdvance = 16;

struct FormLook {
  // labels: focused label, its hot letter, other labels, their hot letters
  ColourGroup labels{78, 76, 79, 76};
  // buttons: focused button, its hot letter, other buttons, their hot letters
  ColourGroup buttons{32, 46, 47, 46};
  // fields: field being edited, other fields, picture literals, inactive fields and labels
  ColourGroup fields{48, 31, 23, 71};
  std::uint8_t fillChar = 250;
  LetterCase letterCase = LetterCase::AsTyped;
  bool convertOnDisplay = false;
  CursorStart cursorStart = CursorStart::AfterText;
  unsigned options = 1;
};

// How a form behaves on a colour display: blanks for fill, text in upper case and shown so,
// the cursor at a field's first position, and a full field moving on to the next.
inline FormLook WithColourDisplayBehaviour(FormLook look) {
  look.fillChar = ' ';
  look.letterCase = LetterCase::Upper;
  look.convertOnDisplay = true;
  look.cursorStart = CursorStart::FirstPosition;
  look.options = kAutoAdvance;
  return look;
}

struct ShadowLook {
  std::uint8_t ch = 177;
  std::uint8_t attr = 0x08;
};

}  // namespace kit
