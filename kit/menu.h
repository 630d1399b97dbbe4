// The pull-down menu: a bar of titles on row 1, each with an optional pull-down list,
// built from entry lines of the menu definition format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui.h"

namespace kit {

enum class EntryShape { Normal, SingleSeparator, DoubleSeparator, Empty };

struct MenuEntry {
  std::string text;     // as shown, tildes kept (they mark the hot-key highlight)
  std::string message;  // shown on row 25 from column 11 while highlighted
  std::int16_t code = 0;
  char hotKey = 0;  // upper case, 0 when none
  int accelerator = 0;
  bool inactive = false;
  EntryShape shape = EntryShape::Normal;
  bool selectable() const { return !inactive && shape == EntryShape::Normal; }
};

struct MenuTitle {
  MenuEntry entry;
  std::vector<MenuEntry> items;  // empty: the title has no pull-down
};

struct MenuAccelerator {
  int key;
  std::int16_t code;
};

struct MenuModel {
  std::vector<MenuTitle> titles;
  std::vector<MenuAccelerator> accelerators;  // titles first, then items, in file order
};

// Parses one entry line (text, message, code, key separated by double quotes).
// `position` is the entry's position in the list (file line number minus 1).
MenuEntry ParseMenuEntry(std::string_view line, int position);
// Builds the bar and pull-downs from the entry lines (every line after the header).
MenuModel BuildMenu(const std::vector<std::string>& entryLines);

struct MenuColours {
  std::uint8_t bar = 0x30, barHot = 0x34, barSelected = 0x0F, barSelectedHot = 0x0E;
  std::uint8_t box = 0x70, boxHot = 0x74, selected = 0x0F, selectedHot = 0x0E;
  std::uint8_t inactive = 0x78;
};

// Runs the menu: returns the chosen entry's code, or 0 when left with Esc. A non-empty
// `notice` (what became of the last command) stands on row 25 in place of the highlighted
// entry's message until the first key. The bar ends at column `barLastCol` of row 1: a
// title that would run past it is cut there, and the titles after it are left off the bar
// (their accelerators still work).
std::int16_t RunMenu(Ui& ui, const MenuModel& menu, std::string_view notice = {},
                     int barLastCol = kColumns, const MenuColours& colours = {});

}  // namespace kit
