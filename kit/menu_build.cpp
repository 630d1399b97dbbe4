// Turns the entry lines of a menu definition into the bar, its pull-downs and the
// accelerator table.
#include <charconv>
#include <cstddef>

#include "kit/menu.h"

namespace kit {
namespace {

// ParseMenuEntry applies this before it looks for quotes, so a quote beyond character 255 is not
// seen and the fields behind it are lost.
constexpr std::size_t kLineLimit = 255;
constexpr std::size_t kFieldLimit = 80;
constexpr std::size_t kMaxTitles = 255;
constexpr std::size_t kMaxItems = 255;

// The result is a view into the caller's characters, so it must not outlive them. A field of
// blanks only gives an empty view.
std::string_view Trimmed(std::string_view field) {
  const auto first = field.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = field.find_last_not_of(" \t");
  return field.substr(first, last - first + 1);
}

// A decimal integer in the signed 16-bit range; anything else reads as 0.
std::int16_t MenuNumber(std::string_view field) {
  field = Trimmed(field);
  // std::from_chars accepts a minus sign but not a plus, so "+12" would read as 0 without this
  // step.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return 0;
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The number must reach the end of the field: "12" gives 12, "12x" gives 0.
  if (error != std::errc{} || end != field.data() + field.size()) return 0;
  if (value < -32768 || value > 32767) return 0;
  return static_cast<std::int16_t>(value);
}

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsTitleLine(std::string_view line) {
  return !line.empty() && line.front() == '\\';
}

std::string_view WithoutBackslash(std::string_view line) {
  if (IsTitleLine(line)) line.remove_prefix(1);
  return line;
}

// Every entry with a key goes into the table, inactive ones too: the file decides.
void AddAccelerator(std::vector<MenuAccelerator>& table, const MenuEntry& entry) {
  if (entry.accelerator != 0) table.push_back(MenuAccelerator{entry.accelerator, entry.code});
}

// A title reading "-" or "=" must not become a separator, so the shape is set back to Normal. An
// inactive mark is kept.
MenuEntry ParseTitle(std::string_view line, int position) {
  MenuEntry title = ParseMenuEntry(line, position);
  title.shape = EntryShape::Normal;
  return title;
}

}  // namespace

// Splits at the first three quotes. For example _~S~ave"Write it"7"20 gives text ~S~ave, message
// Write it, code 7, accelerator 20 and hot key S, and the entry is inactive.
MenuEntry ParseMenuEntry(std::string_view line, int position) {
  if (line.size() > kLineLimit) line = line.substr(0, kLineLimit);
  MenuEntry entry;
  std::string_view text = line;
  std::string_view message;
  // A line without a code field answers with its position in the entry list.
  entry.code = static_cast<std::int16_t>(position);
  if (const auto first = line.find('"'); first != std::string_view::npos) {
    text = line.substr(0, first);
    std::string_view rest = line.substr(first + 1);
    message = rest;
    if (const auto second = rest.find('"'); second != std::string_view::npos) {
      message = rest.substr(0, second);
      rest = rest.substr(second + 1);
      if (const auto third = rest.find('"'); third != std::string_view::npos) {
        entry.code = MenuNumber(rest.substr(0, third));
        entry.accelerator = MenuNumber(rest.substr(third + 1));
      } else {
        // Once a second quote is present the position no longer counts: an empty code field gives
        // 0.
        entry.code = MenuNumber(rest);
      }
    }
  }
  entry.text = std::string(text.substr(0, kFieldLimit));
  entry.message = std::string(message.substr(0, kFieldLimit));
  // Must come before the hot-key and shape tests: "_-" is then an inactive separator, and "_"
  // alone has the shape Empty.
  if (!entry.text.empty() && entry.text.front() == '_') {
    entry.inactive = true;
    entry.text.erase(0, 1);
  }
  if (const auto tilde = entry.text.find('~');
      tilde != std::string::npos && tilde + 1 < entry.text.size())
    entry.hotKey = UpperAscii(entry.text[tilde + 1]);
  if (entry.text == "-")
    entry.shape = EntryShape::SingleSeparator;
  else if (entry.text == "=")
    entry.shape = EntryShape::DoubleSeparator;
  else if (entry.text.empty())
    entry.shape = EntryShape::Empty;
  return entry;
}

// Works in two passes: the first collects the titles, the second attaches items to them. The first
// line is taken as a title with or without its backslash.
MenuModel BuildMenu(const std::vector<std::string>& entryLines) {
  MenuModel menu;
  if (entryLines.empty()) return menu;

  std::string_view first = WithoutBackslash(entryLines[0]);
  menu.titles.push_back(MenuTitle{ParseTitle(first.empty() ? "Guess" : first, 1), {}});
  for (std::size_t i = 1; i < entryLines.size() && menu.titles.size() < kMaxTitles; ++i)
    if (IsTitleLine(entryLines[i]))
      menu.titles.push_back(
          MenuTitle{ParseTitle(WithoutBackslash(entryLines[i]), static_cast<int>(i + 1)), {}});
  for (const MenuTitle& title : menu.titles) AddAccelerator(menu.accelerators, title.entry);

  std::size_t current = 0;
  for (std::size_t i = 1; i < entryLines.size(); ++i) {
    const std::string& line = entryLines[i];
    // Blank lines add no item but still count towards the position of later entries.
    if (line.empty()) continue;
    if (IsTitleLine(line)) {
      // Reached when the title limit cut the first pass short. Stopping here keeps the items of a
      // dropped title from landing under another one.
      if (++current >= menu.titles.size()) break;
      continue;
    }
    std::vector<MenuEntry>& items = menu.titles[current].items;
    // Skips the surplus item and its accelerator, but reads on so that later titles still get
    // their items.
    if (items.size() >= kMaxItems) continue;
    items.push_back(ParseMenuEntry(line, static_cast<int>(i + 1)));
    AddAccelerator(menu.accelerators, items.back());
  }
  return menu;
}

}  // namespace kit
