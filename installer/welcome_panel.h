// The installer's one full screen: shaded background, title bar, the text box with the
// banner and the instructions, and the box that holds the destination field.
#pragma once

#include <string_view>

#include "kit/screen.h"
#include "kit/ui.h"

namespace installer {

inline constexpr kit::Rect kTextBox{2, 3, 78, 16};
inline constexpr kit::Rect kFieldBox{2, 17, 78, 20};

// A `notice` takes the place of the instructions (the installer has nothing to install).
void DrawWelcomePanel(kit::Ui& ui, std::string_view notice = {});

}  // namespace installer
