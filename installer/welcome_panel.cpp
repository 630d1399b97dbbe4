#include "installer/welcome_panel.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "installer/medium_notice.h"
#include "kit/word_wrap.h"

namespace installer {
namespace {

constexpr std::uint8_t kShade = 177;
constexpr std::uint8_t kPanel = 0x1F;
constexpr std::uint8_t kBar = 0x30;
constexpr std::uint8_t kBox = 0x11;
constexpr std::uint8_t kNotice = 0x1E;
constexpr int kInstructionsCol = 4;
constexpr int kInstructionsRow = 12;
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

void FilledBox(kit::Screen& screen, kit::Rect r, const kit::ShadowLook& shadow) {
  screen.fill(r, ' ', kBox);
  screen.box(r, 4, kBox);
  screen.shadow(r, shadow.ch, shadow.attr);
}

}  // namespace

void DrawWelcomePanel(kit::Screen& screen, const kit::ShadowLook& shadow, std::string_view notice) {
  screen.fill({1, 1, kit::kColumns, kit::kRows}, kShade, kPanel);
  screen.fill({1, 1, kit::kColumns, 1}, kShade, kBar);
  screen.writeCentred(1, " Plaver  Version 1.0 ", kBar);
  screen.fill({1, kit::kRows, kit::kColumns, kit::kRows}, kShade, kBar);
  FilledBox(screen, kTextBox, shadow);
  screen.write(6, 4, "Thank You for trying BRELO the foremost in daycare management programs",
               kPanel);
  for (std::size_t i = 0; i < kBanner.size(); ++i) {
    std::string row(kBanner[i]);
    std::replace(row.begin(), row.end(), '#', static_cast<char>(kShade));
    screen.write(18, 6 + static_cast<int>(i), row, kPanel);
  }
  if (notice.empty()) {
    for (std::size_t i = 0; i < kInstructions.size(); ++i)
      screen.write(kInstructionsCol, kInstructionsRow + static_cast<int>(i), kInstructions[i],
                   kPanel);
  } else {
    const std::vector<std::string> lines = kit::WrapWords(notice, kInstructionsWidth);
    for (std::size_t i = 0; i < lines.size() && i < kInstructions.size(); ++i)
      screen.write(kInstructionsCol, kInstructionsRow + static_cast<int>(i), lines[i], kNotice);
  }
  FilledBox(screen, kFieldBox, shadow);
}

}  // namespace installer
