// Printer goldens are stored escaped for review and decoded back to the bytes compared.
#include "tests/support/printer_golden.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/golden.h"

namespace {

using testing_support::EscapedPrinterBytes;
using testing_support::PrinterBytesOf;

// Escape, carriage return, line feed and form feed get names, and other unprintable bytes two hex
// digits. A literal < becomes <3C>, so a bracket in the escaped text always opens a code. Real
// line breaks are there for the reader and are dropped when decoding, including the one added to
// text without a line end.
TEST(PrinterGolden, ControlBytesByNameAndALineAfterEachLineFeedAndFormFeed) {
  const std::string bytes = "\x1b@AMY <3>\r\n\x0f\xc9\f";
  const std::string escaped = EscapedPrinterBytes(bytes);
  EXPECT_EQ(escaped, "<ESC>@AMY <3C>3><CR><LF>\n<0F><C9><FF>\n");
  EXPECT_EQ(PrinterBytesOf(escaped), bytes);
  EXPECT_EQ(EscapedPrinterBytes("no line end"), "no line end\n");
  EXPECT_EQ(PrinterBytesOf("no line end\n"), "no line end");
}

// One bad code refuses the whole text: an unclosed bracket, an unlisted name, one or three digits,
// a non-hex letter, or nothing between the brackets.
TEST(PrinterGolden, AnythingButANameOrTwoHexDigitsInBracketsIsRefused) {
  for (const char* text : {"<ESC", "<BEL>", "<1>", "<123>", "<G0>", "a<>b"})
    EXPECT_EQ(PrinterBytesOf(text), std::nullopt) << text;
}

// A missing golden fails and leaves the escaped printout in the scratch folder.
TEST(PrinterGolden, AMissingGoldenFailsAndWritesTheEscapedPrintoutForReview) {
  const std::string name = "printing/no_such_golden.prn";
  EXPECT_NONFATAL_FAILURE(testing_support::ExpectPrinterGolden(name, "\x1b@A\r\n"), "missing");
  const std::filesystem::path scratch = std::filesystem::path(BRELO_SCRATCH_DIR) / name;
  std::ifstream in(scratch);
  std::ostringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), "<ESC>@A<CR><LF>\n");
  std::filesystem::remove(scratch);
}

// The failure must say "differs" and not "missing", which shows that the golden was found and
// compared. The scratch copy is removed afterwards, and removing a file that does not exist is no
// error.
TEST(PrinterGolden, OtherBytesThanTheGoldensFail) {
  EXPECT_NONFATAL_FAILURE(
      testing_support::ExpectPrinterGolden("printing/child_list_empty.prn", "other bytes"),
      "differs");
  std::filesystem::remove(std::filesystem::path(BRELO_SCRATCH_DIR) /
                          "printing/child_list_empty.prn");
}

}  // namespace
