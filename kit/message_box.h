// The message box: a centred window with a title in its top border, lines of text and
// an OK button.
#pragma once

#include <string>
#include <vector>

#include "kit/ui.h"

namespace kit {

// The lines cut to what a box can show: at most `width` characters each and `rows` lines.
// A cut line ends in "...", and when lines are left out the last line shown is "...".
// When anything was cut, the whole text (title, then every line) is kept in `ui` for
// standard error.
std::vector<std::string> FitBoxLines(Ui& ui, std::string_view title, std::vector<std::string> lines,
                                     int width, int rows);

// Border style 4. Width: the largest of title length + 10, the longest line and 12 (over
// 80 becomes 76), plus 2 for the border; height: lines + 4; left (80 - width) div 2, top
// (25 - height) div 2. Returns when closed by Enter, O or o, Esc or a click on the button;
// the closing key is left as the last key. Pauses 100 ms, then restores the screen. Text
// too long or too many lines for the screen is cut by FitBoxLines.
void ShowMessageBox(Ui& ui, std::string_view title, const std::vector<std::string>& lines);

}  // namespace kit
