#include "shell/commands.h"

#include <gtest/gtest.h>

#include "kit/keys.h"
#include "shell/shell.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shell_testing::ShellFixture;

TEST(Commands, UnknownCodesLeaveEverythingAsItWas) {
  for (std::int16_t code : {0, 1, 103, 9998, -1}) {
    ShellFixture f;
    shell::DrawFrame(f.ui.screen());
    f.ui.screen().write(5, 5, "work", 0x4E);
    const std::string before = f.ui.screen().attrDump() + f.ui.screen().textDump();
    shell::RunCommand(f.state, code);
    EXPECT_EQ(f.ui.screen().attrDump() + f.ui.screen().textDump(), before) << code;
    EXPECT_EQ(f.backend.presents(), 0) << code;
  }
}

TEST(Commands, ClearScreenBlanksTheWorkArea) {
  ShellFixture f;
  shell::DrawFrame(f.ui.screen());
  f.ui.screen().write(5, 5, "work", 0x4E);
  shell::RunCommand(f.state, 101);
  EXPECT_EQ(f.ui.screen().at(5, 5), (kit::Cell{' ', 0x01}));
  EXPECT_EQ(f.ui.screen().at(5, 24), (kit::Cell{219, 0x80}));
}

TEST(Commands, AboutBoxThenTheFrameAndClockComeBack) {
  ShellFixture f;
  f.backend.push(kit::key::Enter);
  shell::RunCommand(f.state, 100);
  EXPECT_EQ(f.ui.screen().at(1, 1), (kit::Cell{177, 0x30}));
  EXPECT_EQ(f.ui.screen().at(20, 5), (kit::Cell{219, 0x80}));
  // The title screen was shown without the clock on it.
  EXPECT_EQ(f.backend.shown().at(79, 1), (kit::Cell{' ', 0x00}));
  f.backend.push(kit::key::Esc);
  f.ui.readKey();
  EXPECT_EQ(f.ui.screen().at(79, 1).ch, '.') << "the clock is back";
}

// Every command that asks for a child does nothing with no children but show message 1,
// and leaves the cancel flag clear for the menu.
TEST(Commands, ChildCommandsWithoutChildrenShowMessageOne) {
  for (std::int16_t code : {301, 503, 504}) {
    ShellFixture f;
    shell::DrawFrame(f.ui.screen());
    f.backend.push(kit::key::Enter);
    shell::RunCommand(f.state, code);
    EXPECT_EQ(f.backend.bells(), 1) << code;
    EXPECT_EQ(f.backend.pending(), 0u) << code;
    EXPECT_EQ(f.state.cancelFlag, 0) << code;
    EXPECT_EQ(f.backend.shown().textDump().find("ERROR-ERROR-ERROR-ERROR") != std::string::npos,
              true)
        << code;
  }
}

}  // namespace
