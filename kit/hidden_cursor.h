// Hides the cursor while a widget runs and puts it back as it was afterwards.
#pragma once

#include "kit/screen.h"

namespace kit {

class HiddenCursor {
 public:
  explicit HiddenCursor(Screen& screen)
      : screen_(screen),
        col_(screen.cursorCol()),
        row_(screen.cursorRow()),
        shape_(screen.cursorShape()) {
    screen_.setCursor(col_, row_, CursorShape::Hidden);
  }
  ~HiddenCursor() { screen_.setCursor(col_, row_, shape_); }
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;

 private:
  Screen& screen_;
  int col_, row_;
  CursorShape shape_;
};

}  // namespace kit
