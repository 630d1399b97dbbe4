/*
 * Each call of keepWaiting is one turn of a wait, and its result says whether to go on. The first
 * turn refreshes the screen, and turns before quiet_ has passed return at once. Later turns build
 * the box if there is none, then look for a key. waitOver clears both marks, so the next wait
 * starts afresh.
 */
#include "services/server_patience.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "services/services.h"

namespace services {

namespace {

constexpr std::string_view kTitle = " DATABASE ";
constexpr const char* kText =
    "The database server does not answer. BRELO waits for it; press Esc to stop waiting: "
    "a change not yet stored is then not stored.";
constexpr std::uint8_t kBoxAttr = 0x70;
// How long one look at the keyboard lasts while the box is shown.
constexpr std::chrono::milliseconds kLook{100};

}  // namespace

bool ServerPatience::keepWaiting(std::chrono::milliseconds waited) {
  // What the screen holds now (a box just closed, say) is shown while the server is awaited.
  if (!shown_) {
    ui_.refresh();
    shown_ = true;
  }
  if (waited < quiet_) return true;
  if (!box_) {
    const std::vector<std::string> lines = BoxLines(kText);
    // The title's 10 characters plus 10 make the inside at least 20 wide; longer lines widen it.
    int inner = static_cast<int>(kTitle.size()) + 10;
    for (const std::string& line : lines) inner = std::max(inner, static_cast<int>(line.size()));
    const int width = inner + 2, height = static_cast<int>(lines.size()) + 2;
    const int left = (kit::kColumns - width) / 2, top = (kit::kRows - height) / 2;
    kit::WindowSpec layout;
    layout.frame = kit::Rect{left, top, left + width - 1, top + height - 1};
    layout.borderStyle = 4;
    layout.borderAttr = layout.titleAttr = layout.interiorAttr = kBoxAttr;
    layout.title = std::string(kTitle);
    // The cursor is hidden before the window opens; destruction runs in reverse, window first.
    box_.reset(new Box{kit::HiddenCursor(ui_.screen()), kit::Window(ui_, layout)});
    const kit::Rect inside = box_->window.interior();
    for (std::size_t i = 0; i < lines.size(); ++i)
      ui_.screen().write(inside.left, inside.top + static_cast<int>(i), lines[i], kBoxAttr);
    AlertBeep(ui_);
  }
  // When no key comes the optional is empty, which also differs from Esc, so the wait goes on.
  const std::optional<int> key = ui_.readKeyWithin(kLook);
  return key != kit::key::Esc;
}

void ServerPatience::waitOver() {
  box_.reset();
  shown_ = false;
}

}  // namespace services
