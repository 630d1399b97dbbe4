#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string ScreenGoldenText(const kit::Screen& screen, bool withAttributes) {
  std::string out = screen.textDump();
  out += "cursor " + std::to_string(screen.cursorCol()) + "," + std::to_string(screen.cursorRow()) +
         "\n";
  if (withAttributes) out += screen.attrDump();
  return out;
}

void ExpectGolden(std::string_view name, std::string_view actual) {
  const std::filesystem::path golden = std::filesystem::path(BRELO_GOLDEN_DIR) / name;
  std::ifstream in(golden, std::ios::binary);
  std::string expected;
  if (in) {
    std::ostringstream ss;
    ss << in.rdbuf();
    expected = ss.str();
  }
  if (!in || expected != actual) {
    const std::filesystem::path scratch = std::filesystem::path(BRELO_SCRATCH_DIR) / name;
    std::filesystem::create_directories(scratch.parent_path());
    std::ofstream(scratch, std::ios::binary) << actual;
    ADD_FAILURE() << (in ? "differs from" : "missing") << " golden " << golden
                  << "; what was produced is in " << scratch;
  }
}

std::string PrinterBytesText(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "<0A>\n";
    } else if (c >= 32 && c < 127 && c != '<') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace testing_support
