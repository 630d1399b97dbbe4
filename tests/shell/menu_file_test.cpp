/*
 * Checks how the menu file's text is cut into lines and how those lines become titles, items and
 * accelerators. The line splitting is tested on plain strings. The loading tests write a menu into
 * a temporary folder first and only then list that folder, since the loader finds the file through
 * the listing. Two of them start from the distribution's own menu, so a change to its commands has
 * to be matched in the codes expected here.
 */
#include "shell/menu_file.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kit/keys.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

TEST(MenuFileLines, SplitsAtLineEndsAndStopsAtCtrlZ) {
  struct Case {
    std::string text;
    Lines lines;
  };
  // A line end closes a line and does not open another, so text ending in one gives no empty last
  // line, while an empty line in the middle is kept. In the Ctrl-Z case the hex escape stops at
  // the "i"; a word starting with a to f would be read as part of it.
  const Case cases[] = {
      {"head\r\n\\~F~ile\r\nItem\"msg\"5\r\n", {"head", "\\~F~ile", "Item\"msg\"5"}},
      {"head\r\nlast line without end", {"head", "last line without end"}},
      {"head\r\n\r\nafter empty\r\n", {"head", "", "after empty"}},
      {"head\r\nkept\r\n\x1aignored\r\n", {"head", "kept"}},
      {"unix\nends\n", {"unix", "ends"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::MenuFileLines(c.text), c.lines) << c.text;
}

TEST(MenuFileLines, KeepsTheFirst255CharactersOfALine) {
  // Of the 300 characters the last 45 are dropped, not carried into a line of their own, so "next"
  // is still the third line.
  const std::string longLine(300, 'a');
  const Lines lines = shell::MenuFileLines("head\r\n" + longLine + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], std::string(255, 'a'));
  EXPECT_EQ(lines[2], "next");
}

// A missing file, one that offers no title and a FIFO (never waited on) all fail, naming the
// file and the folder.
TEST(LoadMenu, MissingOrEmptyFileFailsSayingSo) {
  enum class Menu { Missing, HeaderOnly, Fifo };
  for (const Menu kind : {Menu::Missing, Menu::HeaderOnly, Menu::Fifo}) {
    testing_support::TempDir dir;
    const std::filesystem::path path = dir.path() / "BRELOMNU.400";
    // The first line is skipped as the header even though it starts with a backslash like a title,
    // which leaves no title to offer.
    if (kind == Menu::HeaderOnly) dir.writeFile("BRELOMNU.400", "\\header only\r\n");
    if (kind == Menu::Fifo) testing_support::MakeFifo(path);
    // Opening a FIFO for reading blocks until a writer comes, so the watchdog must be running
    // before the load.
    testing_support::FifoWatchdog watchdog(path);
    const auto menu = shell::LoadMenu(*platform::DosFolderListing::Read(dir.path()));
    EXPECT_FALSE(watchdog.stop()) << "the menu was waited on";
    ASSERT_FALSE(menu) << static_cast<int>(kind);
    EXPECT_EQ(menu.message(), "BRELO 4 cannot offer its commands: the menu file BRELOMNU.400 in " +
                                  dir.path().string() + " is missing, unreadable or empty.");
  }
}

TEST(LoadMenu, SkipsTheHeaderAndFindsTheFileInAnyCase) {
  testing_support::TempDir dir;
  // The header would count as a title if it were not skipped, hence the single title expected.
  // Tildes enclose the hot key, and an item holds its text, its message in quotes and its code.
  dir.writeFile("Brelomnu.400", "\\Not a title: header\r\n\\~F~ile\r\n~Q~uit\"Leave\"9999\r\n");
  const auto menu = shell::LoadMenu(*platform::DosFolderListing::Read(dir.path()));
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->titles.size(), 1u);
  EXPECT_EQ(menu->titles[0].entry.hotKey, 'F');
  ASSERT_EQ(menu->titles[0].items.size(), 1u);
  EXPECT_EQ(menu->titles[0].items[0].code, 9999);
}

// Every command of the program is reachable from the distribution's menu.
TEST(LoadMenu, DistributionMenuOffersEveryCommand) {
  testing_support::TempDir dir;
  const std::string text = shell_testing::ShellFixture::DistributionFile("BRELOMNU.400");
  ASSERT_FALSE(text.empty());
  for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
    ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "line end at " << i << " is not CR LF";
  dir.writeFile("BRELOMNU.400", text);
  const auto menu = shell::LoadMenu(*platform::DosFolderListing::Read(dir.path()));
  ASSERT_TRUE(menu);
  std::set<int> codes;
  for (const kit::MenuTitle& title : menu->titles) {
    EXPECT_NE(title.entry.hotKey, 0) << title.entry.text;
    for (const kit::MenuEntry& item : title.items) {
      if (!item.selectable()) continue;
      EXPECT_NE(item.hotKey, 0) << item.text;
      EXPECT_FALSE(item.message.empty()) << item.text;
      codes.insert(item.code);
    }
  }
  // Equality of the sets fails on a code too many as well as on one missing; a command offered
  // twice counts once.
  EXPECT_EQ(codes, (std::set<int>{100, 101, 102, 301, 302, 304, 307, 501, 502, 503, 504, 505,
                                  601, 602, 603, 604, 701, 702, 703, 704, 705, 706, 9999}));
  ASSERT_FALSE(menu->accelerators.empty());
  EXPECT_EQ(menu->accelerators[0].key, kit::key::Alt('X'));
  EXPECT_EQ(menu->accelerators[0].code, 9999);
}

// A menu file of an earlier release, without the reprint item, still gives the menu.
TEST(LoadMenu, AMenuWithoutTheReprintItemStillLoads) {
  testing_support::TempDir dir;
  std::string text = shell_testing::ShellFixture::DistributionFile("BRELOMNU.400");
  const std::size_t reprint = text.find("~R~eprint an invoice");
  ASSERT_NE(reprint, std::string::npos);
  // Removes the item with its line end: were it at 100 and the newline at 130, 31 characters would
  // go and the next line would begin at 100.
  text.erase(reprint, text.find('\n', reprint) + 1 - reprint);
  dir.writeFile("BRELOMNU.400", text);
  const auto menu = shell::LoadMenu(*platform::DosFolderListing::Read(dir.path()));
  ASSERT_TRUE(menu);
  ASSERT_GE(menu->titles.size(), 3u);
  std::vector<int> codes;
  for (const auto& item : menu->titles[2].items) codes.push_back(item.code);
  // A vector keeps the order, so this shows that the other items stay in place and only 505 is
  // gone.
  EXPECT_EQ(codes, (std::vector<int>{502, 701, 702, 703}));
}

}  // namespace
