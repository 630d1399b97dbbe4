// A pick list of strings in a bordered window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/ui.h"
#include "kit/window.h"

namespace kit {

struct PickListSpec {
  WindowSpec window;  // frame, border style, title; closeMark for the mouse
  int itemWidth = 20;
  std::uint8_t highlightAttr = 0x70;  // the highlighted item; the others use the interior's
  int alsoEndsOn = 0;                 // a further key that ends the list, 0 for none
  int orEndsOn = 0;                   // and a second such key, 0 for none
  std::size_t start = 0;              // the item highlighted first
};

// Highlight starts on the start item. Ends on Enter, F10 or a double click (accept), on
// Esc or a click on the close mark (cancel) and on the layout's alsoEndsOn or orEndsOn key; the
// last key tells which. Returns the 0-based position of the highlighted item either way (0 for an
// empty list).
std::size_t RunPickList(Ui& ui, const PickListSpec& layout, const std::vector<std::string>& items);

}  // namespace kit
