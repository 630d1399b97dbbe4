/*
 * Checks the two drawing steps behind the program's screens: DrawFrame, compared as a whole with a
 * golden file, and ClearWorkArea, compared cell by cell after a frame has been drawn.
 */
#include <gtest/gtest.h>

#include "kit/headless.h"
#include "services/colours.h"
#include "services/services.h"
#include "tests/support/golden.h"

namespace {

using services::Attr;
using services::Role;

TEST(Frame, BarsTopAndBottomBlackBetween) {
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  // Text from before the frame, so the golden screen also tells whether drawing covers what was
  // there.
  ui.screen().write(10, 10, "left over", 0x4E);
  services::DrawFrame(ui);
  testing_support::ExpectGolden("services/frame.txt",
                                testing_support::ScreenGoldenText(ui.screen()));
}

// On a colour and on a monochrome display alike, in the colours of the table.
TEST(Frame, ClearWorkAreaBlanksRowsTwoToTwentyThreeOnly) {
  for (const bool colours : {true, false}) {
    SCOPED_TRACE(colours ? "colour" : "monochrome");
    kit::HeadlessBackend backend(colours);
    kit::Ui ui(backend);
    services::DrawFrame(ui);
    ui.screen().write(5, 12, "text", 0x4E);
    services::ClearWorkArea(ui);
    const kit::Screen& screen = ui.screen();
    const kit::Cell bar{177, Attr(ui, Role::Bar)};
    for (int col = 1; col <= 80; ++col) {
      for (int row = 2; row <= 23; ++row)
        EXPECT_EQ(screen.at(col, row), (kit::Cell{' ', Attr(ui, Role::WorkArea)}));
      EXPECT_EQ(screen.at(col, 1), bar);
      // Row 24 lies between the work area and the bottom bar. It must keep the frame's solid
      // background cell, where a cleared row would hold a blank.
      EXPECT_EQ(screen.at(col, 24), (kit::Cell{219, Attr(ui, Role::Background)}));
      EXPECT_EQ(screen.at(col, 25), bar);
    }
  }
}

}  // namespace
