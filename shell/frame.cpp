/*
 * Paints the fixed parts of the screen: the background, a bar on the first and last rows, and the
 * work area. DrawFrame fills the whole screen first, so the bars have to be drawn after it.
 */
#include "shell/shell.h"

namespace shell {

namespace {
constexpr std::uint8_t kBarChar = 177;
constexpr std::uint8_t kBarAttr = 0x30;
constexpr std::uint8_t kBackgroundChar = 219;
constexpr std::uint8_t kBackgroundAttr = 0x80;  // black on black: shows black
constexpr std::uint8_t kWorkAreaAttr = 0x01;
}  // namespace

void DrawFrame(kit::Screen& screen) {
  screen.fill({1, 1, kit::kColumns, kit::kRows}, kBackgroundChar, kBackgroundAttr);
  DrawTopBar(screen, 1, kit::kColumns);
  screen.fill({1, kit::kRows, kit::kColumns, kit::kRows}, kBarChar, kBarAttr);
}

void DrawTopBar(kit::Screen& screen, int first, int last) {
  screen.fill({first, 1, last, 1}, kBarChar, kBarAttr);
}

void ClearWorkArea(kit::Screen& screen) {
  // Rows 2 to 23 leave the top bar and whatever stands below row 23 untouched.
  screen.fill({1, 2, kit::kColumns, 23}, ' ', kWorkAreaAttr);
}

}  // namespace shell
