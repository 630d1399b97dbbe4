/*
 * Drives Ui::readKey with a scripted backend, where pushWait stands for a wait that ends without a
 * key. A pass of readKey runs the idle hook, presents the screen and then waits for an event, and
 * passes repeat until a key arrives.
 */
#include "kit/ui.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/headless.h"
#include "kit/keys.h"

namespace {

using kit::HeadlessBackend;
using kit::Ui;

TEST(Ui, IdleHookRunsOnEveryPassOfTheWait) {
  HeadlessBackend backend;
  Ui ui(backend);
  std::string log;
  ui.setIdleHook([&] { log += "idle "; });
  backend.pushWait();
  backend.pushWait();
  backend.push('a');
  const int key = ui.readKey();
  log += "got" + std::to_string(key);
  // Two empty waits and the pass that delivers the key make three idle calls, all before readKey
  // returns 97, the code of 'a'.
  EXPECT_EQ(log, "idle idle idle got97");
  EXPECT_EQ(ui.lastKey(), 'a');
}

TEST(Ui, PresentsOnEveryPassAndWaitsAtMostASecond) {
  HeadlessBackend backend;
  Ui ui(backend);
  int clock = 0;
  ui.setIdleHook([&] { ui.screen().put(1, 1, static_cast<std::uint8_t>('0' + clock++), 0x1F); });
  backend.pushWait();
  backend.push(kit::key::F10);
  EXPECT_EQ(ui.readKey(), kit::key::F10);
  EXPECT_EQ(backend.presents(), 2);
  // The hook draws '0' on the first pass and '1' on the second; presenting before the hook would
  // leave '0' here.
  EXPECT_EQ(backend.shown().at(1, 1).ch, '1');  // the idle hook drew before the screen went out
  EXPECT_GT(backend.lastTimeout().count(), 0);
  EXPECT_LE(backend.lastTimeout().count(), 1000);
}

TEST(Ui, RecordsTheMousePositionOfTheLastEvent) {
  HeadlessBackend backend;
  Ui ui(backend);
  backend.pushClick(kit::key::DoubleClick, 12, 7);
  EXPECT_EQ(ui.readKey(), kit::key::DoubleClick);
  EXPECT_EQ(ui.lastEvent().col, 12);
  EXPECT_EQ(ui.lastEvent().row, 7);
  ui.setLastKey(kit::key::Esc);
  EXPECT_EQ(ui.lastKey(), kit::key::Esc);
  // setLastKey replaces the whole event, so the click's position does not linger beside the new
  // key.
  EXPECT_EQ(ui.lastEvent().col, 0);
}

TEST(HeadlessBackend, ScriptedKeysThenScriptEnded) {
  HeadlessBackend backend(false);
  Ui ui(backend);
  EXPECT_FALSE(ui.showsColours());
  backend.pushText("ok");
  backend.push(kit::key::Enter);
  EXPECT_EQ(ui.readKey(), 'o');
  EXPECT_EQ(ui.readKey(), 'k');
  EXPECT_EQ(ui.readKey(), kit::key::Enter);
  // An exhausted script throws, so a test with too few keys fails and does not hang.
  EXPECT_THROW(ui.readKey(), kit::ScriptEnded);
  ui.bell();
  ui.pause(std::chrono::milliseconds(100));
  EXPECT_EQ(backend.bells(), 1);
  EXPECT_EQ(backend.slept().count(), 100);
}

}  // namespace
