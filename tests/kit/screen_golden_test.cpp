// The screen golden: colours in line with the text, marked where they change.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/golden.h"

namespace {

TEST(ScreenGolden, EachLineStartsWithItsColourAndMarksEveryChange) {
  kit::Screen screen;
  screen.write(1, 1, "ab", 0x1F);
  screen.write(4, 1, "c", 0x1F);  // column 3 keeps 07 between two runs of 1F
  screen.put(1, 2, 0xAE, 0x07);   // a « on the screen is written twice
  screen.setCursor(3, 2, kit::CursorShape::Block);
  std::istringstream lines(testing_support::ScreenGoldenText(screen));
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(first, "«1F»ab«07» «1F»c«07»" + std::string(76, ' '));
  EXPECT_EQ(second, "«07»««" + std::string(79, ' '));
  std::string line, last;
  while (std::getline(lines, line)) last = line;
  EXPECT_EQ(last, "cursor 3,2");
}

}  // namespace
