/*
 * Checks ShowMessage by its number: messages 1 and 5 wait for a key and leave it as the last key,
 * while the other numbers tried do nothing.
 */
#include <gtest/gtest.h>

#include "kit/keys.h"
#include "services/services.h"
#include "tests/support/golden.h"
#include "tests/support/shell_fixture.h"

namespace {

using shell_testing::ShellFixture;

TEST(Messages, NoChildrenMessageBeepsAndLeavesTheScreenAsItWas) {
  ShellFixture f;
  services::DrawFrame(f.ui);
  const kit::Screen before = f.ui.screen();
  f.backend.push('o');
  services::ShowMessage(f.ui, 1);
  EXPECT_EQ(f.backend.bells(), 1);
  EXPECT_EQ(f.ui.lastKey(), 'o');
  // Compares characters and not attributes.
  EXPECT_EQ(f.ui.screen().textDump(), before.textDump());
}

TEST(Messages, PrinterMessageLeavesTheClosingKey) {
  ShellFixture f;
  services::DrawFrame(f.ui);
  f.backend.push(kit::key::Esc);
  services::ShowMessage(f.ui, 5);
  EXPECT_EQ(f.ui.lastKey(), kit::key::Esc);
  testing_support::ExpectGolden("services/message5.txt",
                                testing_support::ScreenGoldenText(f.backend.shown()));
}

TEST(Messages, NumberZeroAndUnknownNumbersShowNothing) {
  // No key is queued, so a message that waited for one would run out of script and fail the test.
  for (std::uint8_t number : {0, 2, 9}) {
    ShellFixture f;
    services::ShowMessage(f.ui, number);
    EXPECT_EQ(f.backend.bells(), 0);
    EXPECT_EQ(f.backend.presents(), 0);
  }
}

}  // namespace
