/*
 * Checks that text is wrapped to a width at blanks, and that box text gets a leading space on each
 * line.
 */
#include "kit/word_wrap.h"

#include <gtest/gtest.h>

namespace {

TEST(WrapWords, BreaksAtBlanksAndCutsAWordLongerThanALine) {
  struct Case {
    std::string text;
    std::size_t width;
    std::vector<std::string> lines;
  };
  // "build/release/medium." has 21 characters for a width of 20, so its full stop goes on alone.
  // Blanks at a break vanish, even two, and empty text gives no lines.
  const Case cases[] = {
      {"run INSTALL from build/release/medium.",
       20,
       {"run INSTALL from", "build/release/medium", "."}},
      {"one two  three", 7, {"one two", "three"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"short abcdefghij", 8, {"short", "abcdefgh", "ij"}},
      {"fits exactly", 12, {"fits exactly"}},
      {"", 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kit::WrapWords(c.text, c.width), c.lines);
  }
}

// The added space is not counted in the width: " abcdefgh" is 9 long for a width of 8.
TEST(BoxTextLines, EveryLineStartsAfterASpace) {
  EXPECT_EQ(kit::BoxTextLines("short abcdefghij", 8),
            (std::vector<std::string>{" short", " abcdefgh", " ij"}));
}

}  // namespace
