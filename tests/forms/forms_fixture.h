// The shared state of one run on a scripted backend, with a fixed clock and a fresh data
// directory, looked and framed as the program does at start-up.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "kit/keys.h"
#include "records/byte_record.h"
#include "services/colours.h"
#include "services/services.h"
#include "tests/support/app_rig.h"
#include "tests/support/golden.h"

namespace forms_test {

namespace key = kit::key;

class FormsTest : public testing::Test, public testing_support::AppRig {
 protected:
  explicit FormsTest(bool colours = true) : AppRig(colours, {1996, 3, 15, 10, 30, 0}) {
    services::SetUpColours(ui);
    services::DrawFrame(ui);
  }

  std::string shownGolden() const { return testing_support::ScreenGoldenText(backend.shown()); }
  std::string shownText() const { return backend.shown().textDump(); }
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
