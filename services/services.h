// The operations the commands share: numbered messages, the frame, the child
// picker and what is done with a change of the children that is not on disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/app_state.h"

namespace services {

// Shows the box of message `number` (1 or 5) with AlertBeep; shows nothing for other
// numbers. A non-empty `addedLine` stands under the message's text, before its closing
// blank line.
void ShowMessage(kit::Ui& ui, std::uint8_t number, std::string_view addedLine = {});
// The title and lines of message `number` as ShowMessage shows them, for a box that
// offers more than OK; empty lines for a number without a message.
struct NumberedMessageText {
  std::string_view title;
  std::vector<std::string> lines;
};
NumberedMessageText MessageText(std::uint8_t number);
// Two tones; on a terminal, the bell.
void AlertBeep(kit::Ui& ui);
// A message box of the program's own (failures reported to the user): title " ERROR ".
void ShowProblem(kit::Ui& ui, const std::vector<std::string>& lines);
// The text broken between words into lines of a box, each with a blank either side, with
// a line of one blank before and after.
std::vector<std::string> BoxLines(const std::string& text);

void DrawFrame(kit::Ui& ui);
// Columns first to last of row 1 as DrawFrame leaves them.
void DrawTopBar(kit::Ui& ui, int first, int last);
void ClearWorkArea(kit::Ui& ui);
// The whole screen blank in the terminal's plain colours, the cursor home, as the program
// leaves it.
void LeaveScreen(kit::Ui& ui);

// The picker: leaves the chosen child in currentChild and makes its node current. False
// when the user left it (Esc or the close mark) or there is no child (message 1). A
// non-zero `alsoEndsOn` key also takes the highlighted child (the last key tells). A single
// child is taken without a list, and the last key stays the one that chose the command.
[[nodiscard]] bool ChooseChild(AppState& state, int alsoEndsOn = 0);

// When the last change to the children is not on disk, what the user wants done with it.
enum class UnsavedMoment { BeforeChange, AtExit };
// How it was settled: saved (or nothing was waiting), given up, or kept for now.
enum class Settlement { OnDisk, GivenUp, Kept };
// Says so and offers to try the save again or to leave without the change; before a
// change, leaving without it undoes it in the roster (read again from the file). Kept
// when the user went back to the menu with Esc instead, keeping the change for now.
// OnDisk at once when everything is on disk.
Settlement SettleUnsavedChildren(AppState& state, UnsavedMoment moment);

}  // namespace services
