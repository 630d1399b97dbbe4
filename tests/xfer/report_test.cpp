// xfer4 report: brelo4's three reports from the shell, the bytes brelo4 sends to the
// printer for the same records, printed, or as a PDF.
#include <string>

#include "tests/support/command_output.h"
#include "tests/support/golden.h"
#include "tests/support/sample_records.h"
#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {
namespace {

using testing_support::ExpectPrinterGolden;

class ReportTest : public XferTest {
 protected:
  void SetUp() override {
    // The provider and the clock are set before any report runs because the output is compared
    // byte for byte with stored files.
    provider = testing_support::SampleProvider();
    clock.set({1996, 3, 4, 10, 30, 0});
    // Zoe first in the file: the reports take brelo4's name order.
    writeFolder(
        {testing_support::SampleChild("Zoe Adams"), testing_support::ChildWithPayments({1, 2, 3})});
  }
};

TEST_F(ReportTest, OutputFileAndStandardOutputHoldTheBytesBreloPrints) {
  struct Case {
    std::vector<std::string_view> args;
    const char* golden;
  };
  // The second case asks for the child in lower case with a trailing space, and must still get Amy
  // Smith's sheet.
  const Case cases[] = {
      {{"report", "child-list"}, "child_list_two"},
      {{"report", "information", "--child", "amy smith "}, "information_sheet"},
      {{"report", "history", "--child", "Amy Smith"}, "payments_three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // The option is added to a copy, so c.args can be run again without -o. The file is checked
    // against the golden bytes and standard output against the file, which ties all three
    // together.
    std::vector<std::string_view> toFile = c.args;
    toFile.insert(toFile.end(), {"-o", "report.prn"});
    const Outcome written = run(toFile);
    ASSERT_EQ(written.code, 0) << written.err;
    ExpectPrinterGolden(std::string("printing/") + c.golden + ".prn", readFile("report.prn"));
    const Outcome shown = run(c.args);
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, readFile("report.prn"));
  }
}

// A name holding ESC (a table imported with "\u2190" in it) would drive the terminal: there
// its control bytes are shown escaped and nothing else changes; a file gets every byte.
TEST_F(ReportTest, ATerminalGetsTheControlBytesOfTheTextEscaped) {
  // ESC ] 0 ; starts the sequence that sets a terminal's title, and BEL ends it. In the literal,
  // the bracket also ends the hex escape; a hex digit in its place would be read as part of the
  // number.
  const std::string raw = "Amy\x1B]0;X\x07";
  writeFolder({testing_support::SampleChild(raw), testing_support::ChildWithPayments({1})});
  for (const std::string_view report : {"child-list", "information", "history"}) {
    SCOPED_TRACE(report);
    // Set again in each round, because the round before left it true.
    terminal = false;
    const Outcome exact = run({"report", report});
    ASSERT_EQ(exact.code, 0) << exact.err;
    // The name must appear unescaped here, or the replacement below would change nothing and the
    // comparison would prove little.
    ASSERT_NE(exact.out.find(raw), std::string::npos);
    terminal = true;
    const Outcome shown = run({"report", report});
    ASSERT_EQ(shown.code, 0) << shown.err;
    // The expected text is the exact output with only the name rewritten, so the report's own
    // control bytes, such as form feeds, must reach the terminal unchanged. Each replacement turns
    // 9 bytes into 15 and leaves no ESC or BEL behind, so the search cannot match it again.
    std::string escaped = exact.out;
    for (std::size_t at = escaped.find(raw); at != std::string::npos;
         at = escaped.find(raw, at + 1))
      escaped.replace(at, raw.size(), "Amy\\x1B]0;X\\x07");
    EXPECT_EQ(shown.out, escaped);
    // The terminal flag is still true here, which shows that the escaping depends on where the
    // output goes and not on the flag alone.
    ASSERT_EQ(run({"report", report, "-o", "report.prn"}).code, 0);
    EXPECT_EQ(readFile("report.prn"), exact.out);
  }
}

TEST_F(ReportTest, WithoutChildEachChildsSheetFollowsTheLastInNameOrder) {
  const Outcome r = run({"report", "information"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string amy =
      testing_support::PrinterGoldenBytes("printing/information_sheet.prn").value_or("");
  // A golden file that could not be read gives an empty string, and an empty prefix would match
  // any output.
  ASSERT_FALSE(amy.empty());
  ASSERT_GT(r.out.size(), amy.size());
  EXPECT_EQ(r.out.substr(0, amy.size()), amy);
  // The search starts after Amy's sheet, so Zoe is found only if her sheet follows, although her
  // record comes first in the file.
  EXPECT_NE(r.out.find("Zoe Adams", amy.size()), std::string::npos);
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(r.out.substr(r.out.size() - 3), "\f\r\n");
}

TEST_F(ReportTest, PrintSendsTheSameBytesAsOneJob) {
  // This setting sends the print job to a file in the folder, where the test can read back its
  // bytes.
  writeFile("Printer.400", "file OUT.PRN\n");
  const Outcome r = run({"report", "history", "--child", "Amy Smith", "--print"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  ExpectPrinterGolden("printing/payments_three.prn", readFile("OUT.PRN"));
}

TEST_F(ReportTest, ThePdfShowsThePrintedText) {
  const Outcome r = run({"report", "child-list", "--pdf", "list.pdf"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The fixed character width makes pdftotext keep the columns as runs of spaces, and the final
  // dash sends the text to standard output. The check below relies on this: 9 characters of name
  // and 44 spaces put Room at column 54.
  const std::string text = testing_support::CommandOutput("pdftotext -fixed 6.02 '" +
                                                          (dir() / "list.pdf").string() + "' -");
  EXPECT_NE(text.find("CURRENT CHILD LIST"), std::string::npos) << text;
  EXPECT_NE(text.find("Amy Smith" + std::string(44, ' ') + "Room  : Bluebirds"), std::string::npos)
      << text;
  // Printer escape sequences must not end up as text on the page.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST_F(ReportTest, UsageAndFailures) {
  struct Case {
    std::vector<std::string_view> args;
    int code;
    const char* said;
  };
  // Code 2 marks a command line that is wrong in itself; code 1 marks a valid one that fails on
  // the folder's data, here a name no child has.
  const Case cases[] = {
      {{"report"}, 2, "one of the words child-list, information or history"},
      {{"report", "invoice"}, 2, "one of the words child-list, information or history"},
      {{"report", "history", "extra"}, 2, "one of the words"},
      {{"report", "child-list", "--child", "Amy Smith"}, 2, "--child is for information"},
      {{"report", "history", "--child", "Nobody"}, 1, "no child is named \"Nobody\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // With no children, the information report fails because it has no sheet to make, while the
  // child list still succeeds and has a golden file of its own.
  writeChildren({});
  const Outcome none = run({"report", "information"});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("holds no child"), std::string::npos) << none.err;
  const Outcome emptyList = run({"report", "child-list"});
  EXPECT_EQ(emptyList.code, 0) << emptyList.err;
  ExpectPrinterGolden("printing/child_list_empty.prn", emptyList.out);
}

}  // namespace
}  // namespace xfer_test
