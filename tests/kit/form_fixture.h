// Shared set-up of the form tests: a headless ui, looks that make each colour of a group
// tell apart, and small readers of the screen.
#pragma once

#include <string>

#include "kit/form.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/ui.h"

namespace form_test {

// Every colour of every group different, so a test can tell which one was used.
inline kit::FormLook DistinctLook() {
  kit::FormLook look;
  look.labels = {0x11, 0x12, 0x13, 0x14};
  look.buttons = {0x21, 0x22, 0x23, 0x24};
  look.fields = {0x31, 0x32, 0x33, 0x34};
  return look;
}

// The two ways a form behaves: as on a colour display and as on a monochrome one (the
// kit's plain form). The colours are the distinct ones above; the program's own colour
// tables are tested with the program.
inline kit::FormLook ColourLook() {
  return kit::WithColourDisplayBehaviour(DistinctLook());
}
inline kit::FormLook MonoLook() {
  return DistinctLook();
}

struct Rig {
  kit::HeadlessBackend backend;
  kit::Ui ui{backend};
  explicit Rig(const kit::FormLook& look = DistinctLook()) { ui.look() = look; }

  // The screen as it is now.
  std::string text(int col, int row, int length) const {
    return Text(ui.screen(), col, row, length);
  }
  std::uint8_t attr(int col, int row) const { return ui.screen().at(col, row).attr; }
  // The screen as the user saw it while the last key was awaited.
  std::string seenText(int col, int row, int length) const {
    return Text(backend.shown(), col, row, length);
  }
  std::uint8_t seenAttr(int col, int row) const { return backend.shown().at(col, row).attr; }

  static std::string Text(const kit::Screen& screen, int col, int row, int length) {
    std::string out;
    for (int c = col; c < col + length; ++c) out += static_cast<char>(screen.at(c, row).ch);
    return out;
  }
};

inline kit::ItemSpec Text(std::string label, int col, int row, int width) {
  kit::ItemSpec item;
  item.label = std::move(label);
  item.col = col;
  item.row = row;
  item.width = width;
  return item;
}

inline kit::ItemSpec Picture(std::string label, int col, int row, std::string picture) {
  kit::ItemSpec item = Text(std::move(label), col, row, static_cast<int>(picture.size()));
  item.kind = kit::ItemKind::Picture;
  item.picture = std::move(picture);
  return item;
}

inline kit::ItemSpec Amount(std::string label, int col, int row, int digits, int decimals) {
  kit::ItemSpec item = Text(std::move(label), col, row, digits + 1 + decimals);
  item.kind = kit::ItemKind::Amount;
  item.integerDigits = digits;
  item.decimals = decimals;
  return item;
}

inline kit::ItemSpec Button(std::string text, int col, int row, int result, int hotKey = 0) {
  kit::ItemSpec item = Text(std::move(text), col, row, 0);
  item.kind = kit::ItemKind::Button;
  item.result = result;
  item.hotKey = hotKey;
  return item;
}

// Form options with `hook` as the form's key-pressed hook.
inline kit::FormOptions Hooked(kit::FormOptions::KeyPressed hook) {
  kit::FormOptions options;
  options.keyPressed = std::move(hook);
  return options;
}

}  // namespace form_test
