/*
 * Goldens are read whole and compared, and on a mismatch what was produced is kept under the
 * scratch folder by the golden's own relative name. Screens are compared as text. A printer golden
 * is decoded first, so the comparison is between bytes and the line breaks of its text play no
 * part.
 */
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/printer_golden.h"

namespace testing_support {

namespace {

std::filesystem::path GoldenPath(std::string_view name) {
  return std::filesystem::path(BRELO_GOLDEN_DIR) / name;
}

// A missing golden gives nullopt and an empty one an empty string, so the failure can say which it
// was.
std::optional<std::string> ReadGolden(std::string_view name) {
  std::ifstream in(GoldenPath(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void FailAndKeep(std::string_view name, bool missing, std::string_view produced) {
  const std::filesystem::path scratch = std::filesystem::path(BRELO_SCRATCH_DIR) / name;
  // A name may hold folders of its own, and the stream below would not create them.
  std::filesystem::create_directories(scratch.parent_path());
  std::ofstream(scratch, std::ios::binary) << produced;
  ADD_FAILURE() << (missing ? "missing" : "differs from") << " golden " << GoldenPath(name)
                << "; what was produced is in " << scratch;
}

std::string AttributeMark(std::uint8_t attr) {
  char mark[8];
  std::snprintf(mark, sizeof mark, "%02X", attr);
  return "\u00AB" + std::string(mark) + "\u00BB";
}

}  // namespace

std::string ScreenGoldenText(const kit::Screen& screen) {
  constexpr std::uint8_t kMarkOpen = 0xAE;  // « in CP437
  std::string out;
  for (int row = 1; row <= kit::kRows; ++row) {
    for (int col = 1; col <= kit::kColumns; ++col) {
      const kit::Cell& cell = screen.at(col, row);
      // Column 1 is tested first, so no cell left of the screen is asked for. Attributes 07, 07,
      // 1F under "abc" give «07»ab«1F»c.
      if (col == 1 || cell.attr != screen.at(col - 1, row).attr) out += AttributeMark(cell.attr);
      const std::string shown = kit::Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch)));
      out += cell.ch == kMarkOpen ? shown + shown : shown;
    }
    out += '\n';
  }
  out += "cursor " + std::to_string(screen.cursorCol()) + "," + std::to_string(screen.cursorRow()) +
         "\n";
  return out;
}

void ExpectGolden(std::string_view name, std::string_view actual) {
  const std::optional<std::string> expected = ReadGolden(name);
  // A missing golden equals no text, not even an empty one, so it fails here too.
  if (expected != actual) FailAndKeep(name, !expected, actual);
}

std::optional<std::string> PrinterGoldenBytes(std::string_view name) {
  const std::optional<std::string> golden = ReadGolden(name);
  return golden ? PrinterBytesOf(*golden) : std::nullopt;
}

void ExpectPrinterGolden(std::string_view name, std::string_view bytes) {
  const std::optional<std::string> golden = ReadGolden(name);
  const std::optional<std::string> expected =
      golden ? PrinterBytesOf(*golden) : std::optional<std::string>();
  // A golden that cannot be decoded is reported twice: here for its form, then below as one that
  // differs.
  if (golden && !expected) ADD_FAILURE() << "golden " << GoldenPath(name) << " is not escaped";
  if (expected != bytes) FailAndKeep(name, !golden, EscapedPrinterBytes(bytes));
}

}  // namespace testing_support
