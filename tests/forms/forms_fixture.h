// The shared state of one run on a scripted backend, with a fixed clock and a fresh data
// directory, looked and framed as the program does at start-up.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "kit/headless.h"
#include "kit/keys.h"
#include "platform/clock.h"
#include "records/byte_record.h"
#include "shell/app_state.h"
#include "shell/colours.h"
#include "shell/shell.h"
#include "tests/support/golden.h"
#include "tests/support/memory_printer.h"
#include "tests/support/temp_dir.h"

namespace forms_test {

namespace key = kit::key;

class FormsTest : public testing::Test {
 protected:
  explicit FormsTest(bool colours = true)
      : backend(colours),
        ui(backend),
        clock({1996, 3, 15, 10, 30, 0}),
        state(ui, clock, dir.path(), std::make_unique<testing_support::MemoryPrinter>()) {
    shell::SetUpColours(ui);
    shell::DrawFrame(ui.screen());
  }

  void type(std::string_view text) { backend.pushText(text); }
  void click(int col, int row) { backend.pushClick(key::LeftClick, col, row); }
  void press(int code, int times = 1) {
    for (int i = 0; i < times; ++i) backend.push(code);
  }

  // Runs `body` until it returns or the scripted keys run out; true when they ran out,
  // with the screen of that last wait in backend.shown().
  template <typename Body>
  bool runOut(Body body) {
    try {
      body();
    } catch (const kit::ScriptEnded&) {
      return true;
    }
    return false;
  }

  std::string shownGolden() const { return testing_support::ScreenGoldenText(backend.shown()); }
  std::string shownText() const { return backend.shown().textDump(); }
  // Characters of the last shown screen at a position.
  std::string shownAt(int col, int row, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c)
      out += static_cast<char>(backend.shown().at(c, row).ch);
    return out;
  }

  kit::HeadlessBackend backend;
  kit::Ui ui;
  platform::FixedClock clock;
  testing_support::TempDir dir;
  shell::AppState state;
};

// The N+1 bytes of a stored string: its length byte, then N characters.
inline std::string StoredBytes(std::span<const std::uint8_t> record, records::StringField f) {
  return std::string(record.begin() + f.offset, record.begin() + f.offset + f.capacity + 1);
}
// What a string stored with length `length` over blank-state bytes looks like.
inline std::string Stored(std::size_t length, std::string_view text, std::size_t capacity) {
  std::string out(1, static_cast<char>(length));
  out += text;
  out.resize(capacity + 1, ' ');
  return out;
}

class MonochromeFormsTest : public FormsTest {
 protected:
  MonochromeFormsTest() : FormsTest(false) {}
};

}  // namespace forms_test
