// The page model: text and control codes in a line, lines written as a printout is read,
// and the bytes a printer is sent for several pages in one job.
#include "pages/page.h"

#include <gtest/gtest.h>

#include <memory>

#include "pages/printer_pages.h"
#include "tests/support/memory_printer.h"

namespace {

using pages::Part;

// Builds a line with the codes ahead of the text, the order in which bytes() must send them.
pages::Line Marked(std::string codes, std::string text) {
  pages::Line line;
  line.parts = {Part{Part::Kind::Codes, std::move(codes)}, Part{Part::Kind::Text, std::move(text)}};
  return line;
}

TEST(Line, AReaderSeesTheTextAndAPrinterEveryByte) {
  const pages::Line line = Marked("\x1bW1", "Sunny Days  ");
  EXPECT_EQ(line.text(), "Sunny Days  ");
  EXPECT_EQ(line.bytes(), "\x1bW1Sunny Days  ");
}

TEST(PageWriter, AnOpenLineTakesWhatFollowsUntilItIsEnded) {
  pages::PageWriter writer;
  // Codes alone also open a line, so the endLine after them closes a line that has bytes but no
  // text.
  writer.writeCodes("\x1b@");
  writer.endLine();
  writer.write("left  ");
  writer.line("right");
  // No line is open here, since line() has just ended one, so this adds an empty line instead of
  // doing nothing.
  writer.endLine();
  writer.write("unended");
  // finish() closes the line that is still open, which makes "unended" the fourth line.
  const pages::Page page = writer.finish();
  ASSERT_EQ(page.lines.size(), 4u);
  EXPECT_EQ(page.lines[0].bytes(), "\x1b@");
  EXPECT_EQ(page.lines[0].text(), "");
  EXPECT_EQ(page.lines[1].text(), "left  right");
  EXPECT_EQ(page.lines[2].bytes(), "");
  EXPECT_EQ(page.lines[3].text(), "unended");
  // The first finish() handed the lines over, so a second one gives an empty page and the writer
  // starts afresh.
  EXPECT_TRUE(writer.finish().lines.empty());
}

TEST(Pages, TrailingSpacesGoAndControlCodesStay) {
  pages::Line spacesOnly;
  // The trailing spaces run across two parts: the last part goes entirely, and the trimming must
  // then go on into "a  " to leave "a".
  spacesOnly.parts = {Part{Part::Kind::Text, "a  "}, Part{Part::Kind::Text, "   "}};
  pages::Line codesLast = Marked("  ", "x");
  // These spaces belong to a control code, so they stay, and trimming stops at them. Cutting them
  // would change what the printer is told.
  codesLast.parts.push_back(Part{Part::Kind::Codes, "\x1b  "});
  const pages::Pages trimmed = pages::WithoutTrailingSpaces(
      {pages::Page{{"text   ", spacesOnly, codesLast, Marked("\x1b", "y  ")}}});
  const auto& lines = trimmed[0].lines;
  EXPECT_EQ(lines[0].bytes(), "text");
  EXPECT_EQ(lines[1].bytes(), "a");
  EXPECT_EQ(lines[2].bytes(), "  x\x1b  ");
  EXPECT_EQ(lines[3].bytes(), "\x1by");
}

// The second page has one empty line, which still prints as CR LF ahead of its form feed.
const pages::Pages kTwoPages{pages::Page{{"one", Marked("\x0f", "two")}}, pages::Page{{""}}};
constexpr const char* kTwoPagesBytes = "one\r\n\x0ftwo\r\n\f\r\n\r\n\f\r\n";

TEST(PrinterPages, LinesEndInCrLfAndPagesInAFormFeed) {
  EXPECT_EQ(pages::PrinterBytes(kTwoPages), kTwoPagesBytes);
  EXPECT_EQ(pages::PrinterBytes({}), "");
}

TEST(PrinterPages, EveryPageGoesInOneJobThatTheLastFormFeedEnds) {
  // The stream takes ownership of the port through the unique_ptr; this plain pointer is kept to
  // inspect it and is valid only while the printer lives.
  auto* port = new testing_support::MemoryPrinter;
  platform::PrinterStream printer{std::unique_ptr<platform::PrinterPort>(port)};
  printer.beginJob();
  pages::WritePages(printer, kTwoPages);
  ASSERT_EQ(port->jobs().size(), 1u);
  EXPECT_EQ(port->jobs()[0], kTwoPagesBytes);
  EXPECT_TRUE(printer.job());
  EXPECT_EQ(printer.takeDeliveryNote(), "Sent to the test printer");

  printer.beginJob();
  // With no pages there is no last form feed to end the job, so the open job is abandoned and the
  // count of finished jobs stays at 1.
  pages::WritePages(printer, {});
  EXPECT_FALSE(port->inJob());
  EXPECT_EQ(port->jobs().size(), 1u);
  EXPECT_EQ(port->jobsAbandoned(), 1);
}

TEST(PrinterPages, AJobThatFailsPartWayIsDroppedAndSaysWhy) {
  // In a line, in the first page's form feed, in the last one that ends the job.
  for (const std::size_t budget : {6u, 12u, 17u}) {
    SCOPED_TRACE(budget);
    auto* port = new testing_support::MemoryPrinter;
    platform::PrinterStream printer{std::unique_ptr<platform::PrinterPort>(port)};
    // Line one takes 5 bytes, so a budget of 6 stops after the code byte of line two. The first
    // page's lines take 11, so 12 stops just after the first form feed character; 16 bytes precede
    // the last one, so 17 stops just after that.
    port->failWritesAfter(budget);
    printer.beginJob();
    pages::WritePages(printer, kTwoPages);
    EXPECT_FALSE(printer.job());
    EXPECT_TRUE(port->jobs().empty());
    EXPECT_EQ(port->jobsAbandoned(), 1);
    // The bytes before the failure did reach the port, exactly as many as the budget; only the job
    // as a whole is dropped.
    EXPECT_EQ(port->allBytes(), std::string(kTwoPagesBytes).substr(0, budget));
    // A dropped job leaves no note, so the user is not told that something was sent.
    EXPECT_EQ(printer.takeDeliveryNote(), "");
  }
}

}  // namespace
