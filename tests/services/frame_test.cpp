#include <gtest/gtest.h>

#include "services/services.h"
#include "tests/support/golden.h"

namespace {

TEST(Frame, BarsTopAndBottomBlackBetween) {
  kit::Screen screen;
  screen.write(10, 10, "left over", 0x4E);
  services::DrawFrame(screen);
  testing_support::ExpectGolden("services/frame.txt", testing_support::ScreenGoldenText(screen));
}

TEST(Frame, ClearWorkAreaBlanksRowsTwoToTwentyThreeOnly) {
  kit::Screen screen;
  services::DrawFrame(screen);
  screen.write(5, 12, "text", 0x4E);
  services::ClearWorkArea(screen);
  for (int col = 1; col <= 80; ++col) {
    for (int row = 2; row <= 23; ++row) EXPECT_EQ(screen.at(col, row), (kit::Cell{' ', 0x01}));
    EXPECT_EQ(screen.at(col, 1), (kit::Cell{177, 0x30}));
    EXPECT_EQ(screen.at(col, 24), (kit::Cell{219, 0x80}));
    EXPECT_EQ(screen.at(col, 25), (kit::Cell{177, 0x30}));
  }
}

}  // namespace
