#include "shell/about.h"

#include "kit/keys.h"

namespace shell {

namespace {
constexpr std::uint8_t kBoxAttr = 0x1F;
constexpr std::uint8_t kTextAttr = 0x1E;
constexpr kit::Rect kBox{20, 5, 60, 16};
}  // namespace

void ShowAbout(kit::Ui& ui) {
  kit::Screen& screen = ui.screen();
  screen.fill({1, 1, kit::kColumns, kit::kRows}, ' ', 0x00);
  screen.fill(kBox, ' ', kTextAttr);
  screen.box(kBox, 1, kBoxAttr);
  screen.writeCentred(7, kProgramTitle, kTextAttr);
  screen.writeCentred(15, "  Press ENTER To Continue", kTextAttr);
  while (ui.readKey() != kit::key::Enter) {
  }
}

}  // namespace shell
