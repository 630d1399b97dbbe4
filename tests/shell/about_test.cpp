/*
 * Checks that the about box reads and ignores other keys until Enter closes it.
 */
#include "shell/about.h"

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/keys.h"
#include "services/services.h"
#include "tests/support/golden.h"

namespace {

TEST(About, TitleBoxOnABlackScreenClosedByEnter) {
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  services::DrawFrame(ui);
  backend.pushText("abc");
  backend.push(kit::key::Esc);
  backend.push(kit::key::Enter);
  shell::ShowAbout(ui);
  EXPECT_EQ(backend.pending(), 0u);
  testing_support::ExpectGolden("shell/about.txt", testing_support::ScreenGoldenText(ui.screen()));
}

TEST(About, OtherKeysDoNotCloseIt) {
  kit::HeadlessBackend backend;
  kit::Ui ui(backend);
  backend.push(kit::key::Esc);
  backend.push('o');
  backend.push(kit::key::F10);
  // With no Enter in the script, the box is still waiting when the keys run out, and the backend
  // then throws ScriptEnded.
  EXPECT_THROW(shell::ShowAbout(ui), kit::ScriptEnded);
}

}  // namespace
