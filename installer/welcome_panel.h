// The installer's one full screen: shaded background, title bar, the text box with the
// banner and the instructions, and the box that holds the destination field.
#pragma once

#include "kit/look.h"
#include "kit/screen.h"

namespace installer {

inline constexpr kit::Rect kTextBox{2, 3, 78, 16};
inline constexpr kit::Rect kFieldBox{2, 17, 78, 20};

void DrawWelcomePanel(kit::Screen& screen, const kit::ShadowLook& shadow);

}  // namespace installer
