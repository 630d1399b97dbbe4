// A pick list of strings in a bordered window.
#pragma once

#include <cstdint>
#include <memory>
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
  std::vector<int> endsOnToo;         // and any more such keys
  std::size_t start = 0;              // the item highlighted first
};

// Highlight starts on the start item. Ends on Enter, F10 or a double click (accept), on
// Esc or a click on the close mark (cancel) and on the layout's alsoEndsOn, orEndsOn or
// endsOnToo keys;
// the last key tells which. Typing the start of an item's text moves the highlight to the
// first item that starts so (letters typed in quick succession build the prefix, see
// TypeAhead).
class PickList {
 public:
  PickList(Ui& ui, PickListSpec layout, std::vector<std::string> items);  // draws at once
  ~PickList();  // restores what the list covered
  PickList(const PickList&) = delete;
  PickList& operator=(const PickList&) = delete;

  // Runs until a key ends the list and returns the 0-based position of the highlighted
  // item either way (0 for an empty list). The list stays drawn as it was last seen, the
  // highlight on that item, until the object goes: a backdrop for what the choice asks next.
  std::size_t run();

 private:
  class Run;
  std::unique_ptr<Run> run_;
};

// A PickList run once and gone.
std::size_t RunPickList(Ui& ui, const PickListSpec& layout, const std::vector<std::string>& items);

}  // namespace kit
