/*
 * Paints the installer's whole opening screen: a shaded background, a bar on the first and last
 * rows, and two shadowed boxes, one of them holding the banner and either the instructions or a
 * notice. Drawing goes from back to front, each step covering part of what lies beneath, so the
 * order of the calls matters. The second box is left empty for the form and the messages that
 * RunInstaller puts there. No refresh is requested here.
 */
#include "installer/welcome_panel.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "installer/colours.h"
#include "installer/medium_notice.h"
#include "kit/word_wrap.h"

namespace installer {
namespace {

constexpr std::uint8_t kShade = 177;
constexpr int kInstructionsCol = 4;
constexpr int kInstructionsRow = 12;
// Text of this width starting at column 4 ends at column 76.
constexpr std::size_t kInstructionsWidth = 73;

// The product name in block letters; '#' becomes the shade character.
constexpr std::array<std::string_view, 5> kBanner{
    "######   ######   #######  ##       #######", "##   ##  ##   ##  ##       ##       ##   ##",
    "######   ######   #####    ##       ##   ##", "##   ##  ##  ##   ##       ##       ##   ##",
    "######   ##   ##  #######  #######  #######",
};

constexpr std::array<std::string_view, 4> kInstructions{
    "This program will automatically copy all program files to the directory",
    "Specified by the user.  All you have to do is type in the drive and    ",
    "directory where you want the program to be installed to.",
    "Then Press TAB To Change To The Install Button And Press Enter.",
};

void FilledBox(kit::Ui& ui, kit::Rect r) {
  const std::uint8_t box = Attr(ui, Role::Box);
  // The fill comes first, as it would wipe out a frame already drawn in the same rectangle.
  ui.screen().fill(r, ' ', box);
  ui.screen().box(r, 4, box);
  ui.screen().shadow(r, ui.shadow().ch, ui.shadow().attr);
}

}  // namespace

void DrawWelcomePanel(kit::Ui& ui, std::string_view notice) {
  kit::Screen& screen = ui.screen();
  const std::uint8_t panel = Attr(ui, Role::Panel);
  const std::uint8_t bar = Attr(ui, Role::Bar);
  screen.fill({1, 1, kit::kColumns, kit::kRows}, kShade, panel);
  // Rectangles count from 1 and include both corners, so this one is the whole of row 1. The title
  // is written after it, or the shade would cover it.
  screen.fill({1, 1, kit::kColumns, 1}, kShade, bar);
  screen.writeCentred(1, " Plaver  Version 1.0 ", bar);
  screen.fill({1, kit::kRows, kit::kColumns, kit::kRows}, kShade, bar);
  FilledBox(ui, kTextBox);
  screen.write(6, 4, "Thank You for trying BRELO the foremost in daycare management programs",
               panel);
  // The five strings land on rows 6 to 10, each starting at column 18.
  for (std::size_t i = 0; i < kBanner.size(); ++i) {
    // The banner is constant, so the replacement is made in a copy of each row.
    std::string row(kBanner[i]);
    std::replace(row.begin(), row.end(), '#', static_cast<char>(kShade));
    screen.write(18, 6 + static_cast<int>(i), row, panel);
  }
  if (notice.empty()) {
    for (std::size_t i = 0; i < kInstructions.size(); ++i)
      screen.write(kInstructionsCol, kInstructionsRow + static_cast<int>(i), kInstructions[i],
                   panel);
  } else {
    const std::vector<std::string> lines = kit::WrapWords(notice, kInstructionsWidth);
    // A notice gets no more rows than the four instructions it replaces, 12 to 15; wrapped lines
    // beyond the fourth are not shown.
    for (std::size_t i = 0; i < lines.size() && i < kInstructions.size(); ++i)
      screen.write(kInstructionsCol, kInstructionsRow + static_cast<int>(i), lines[i],
                   Attr(ui, Role::Notice));
  }
  FilledBox(ui, kFieldBox);
}

}  // namespace installer
