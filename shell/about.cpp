/*
 * Paints the title screen in layers, background, box, border and then text, because a later fill
 * would cover what was drawn before it, and then waits for Enter.
 */
#include "shell/about.h"

#include "kit/keys.h"
#include "services/colours.h"

namespace shell {

namespace {
// Left, top, right and bottom, all inclusive: the prompt's row 15 is the last one inside the
// border.
constexpr kit::Rect kBox{20, 5, 60, 16};
}  // namespace

void ShowAbout(kit::Ui& ui) {
  using services::Attr, services::Role;
  kit::Screen& screen = ui.screen();
  const std::uint8_t text = Attr(ui, Role::AboutText);
  screen.fill({1, 1, kit::kColumns, kit::kRows}, ' ', Attr(ui, Role::AboutBackground));
  screen.fill(kBox, ' ', text);
  screen.box(kBox, 1, Attr(ui, Role::AboutBorder));
  screen.writeCentred(7, kProgramTitle, text);
  screen.writeCentred(15, "  Press ENTER To Continue", text);
  while (ui.readKey() != kit::key::Enter) {
  }
}

}  // namespace shell
