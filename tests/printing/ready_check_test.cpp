// The readiness check every job starts with, and what the user sees when a job fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "printing/printing.h"
#include "services/colours.h"
#include "tests/printing/printing_fixture.h"

namespace {

using printing_testing::PrintingFixture;
using printing_testing::SampleChild;

constexpr const char* kNotReadyLine = "The program has detected that your printer is not ready";

// The screen text at every wait for a key.
struct ScreenLog {
  // The hook holds the address of this object and of the fixture, so a log must stay where it was
  // built, and no key may be waited for once it is gone. Build it before the report runs, or the
  // first waits go unrecorded.
  explicit ScreenLog(PrintingFixture& f) {
    f.ui.setIdleHook([this, &f]() { screens.push_back(f.ui.screen().textDump()); });
  }
  // A wait that did not happen counts as text not shown: an index past the end gives false and
  // reads nothing.
  bool showed(int i, const std::string& text) const {
    return i < static_cast<int>(screens.size()) && screens[i].find(text) != std::string::npos;
  }
  std::vector<std::string> screens;
};

TEST(PrinterReadyCheck, ShowsMessage5UntilThePrinterIsReadyThenPrints) {
  PrintingFixture f;
  ScreenLog log(f);
  // One status answers each try: 0x80 reads as off line, 0x10 as busy, and 0x90 lets the job
  // through.
  f.printer->setStatusSequence({0x80, 0x10, 0x90});
  // Enter and 'o' both mean another try, so the two keys use up the two statuses that are not
  // ready.
  f.backend.push(kit::key::Enter);
  f.backend.push('o');
  printing::PrintChildList(f.state);
  // This has to stop the test on a wrong count, because the failure messages below index the log
  // directly.
  ASSERT_EQ(log.screens.size(), 2u);
  EXPECT_TRUE(log.showed(0, kNotReadyLine));
  EXPECT_TRUE(log.showed(1, kNotReadyLine));
  // Under the message's text: the printer and the reason read from it, each try afresh.
  EXPECT_TRUE(log.showed(0, " Printer the test printer: off line ")) << log.screens[0];
  EXPECT_TRUE(log.showed(1, " Printer the test printer: busy ")) << log.screens[1];
  // The bell rings once for each failed try, not once for the whole check.
  EXPECT_EQ(f.backend.bells(), 2);
  EXPECT_EQ(f.printer->jobs().size(), 1u);
}

TEST(PrinterReadyCheck, EscAbandonsTheJobWithNotAByteSentAndRepaints) {
  struct Case {
    const char* report;
    std::function<void(services::AppState&)> print;
    // The edges are inclusive, in the order left, top, right, bottom: {20, 5, 60, 20} covers
    // columns 20 to 60 of rows 5 to 20.
    kit::Rect repainted;
    kit::Cell repaint;  // what fills that rectangle afterwards
  };
  const Case cases[] = {
      {"child list", printing::PrintChildList, {1, 2, 80, 23}, {' ', 0x01}},
      {"information sheet", printing::PrintInformationSheet, {20, 5, 60, 20}, {219, 0x30}},
      {"payment history", printing::PrintPaymentHistory, {1, 2, 80, 23}, {' ', 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    PrintingFixture f;
    f.state.roster.addRecord(SampleChild("Amy Smith"));
    // With every cell set to 'x' beforehand, a character that the message leaves behind outside
    // the repainted rectangle shows up below.
    f.ui.screen().fill({1, 1, 80, 25}, 'x', 0x4E);
    f.printer->setStatus(0xB0);
    // Enter tries again against the same status, and Esc then gives up. That no key is pending
    // afterwards proves the check asked a second time.
    f.backend.push(kit::key::Enter);
    f.backend.push(kit::key::Esc);
    c.print(f.state);
    EXPECT_EQ(f.printer->jobsBegun(), 0);
    EXPECT_EQ(f.printer->allBytes(), "");
    EXPECT_EQ(f.backend.pending(), 0u);
    const kit::Screen& screen = f.ui.screen();
    const kit::Rect& r = c.repainted;
    for (int row = 1; row <= kit::kRows; ++row) {
      for (int col = 1; col <= kit::kColumns; ++col) {
        const bool inside = col >= r.left && col <= r.right && row >= r.top && row <= r.bottom;
        // Inside, the character and the attribute must both match; outside, only the character is
        // compared.
        if (inside) {
          ASSERT_EQ(screen.at(col, row), c.repaint) << col << "," << row;
        } else {
          ASSERT_EQ(screen.at(col, row).ch, 'x') << col << "," << row;
        }
      }
    }
  }
}

TEST(PrinterReadyCheck, TheCloseMarkAbortsOnlyWhenTheJobSaysSo) {
  for (bool alsoCloseAborts : {false, true}) {
    SCOPED_TRACE(alsoCloseAborts);
    PrintingFixture f;
    f.ui.setLastKey(kit::key::CloseClick);
    // When the close mark does not abort, the check returns true and leaves the job open for its
    // caller to print into. When it does abort, the result is false and no job is open.
    EXPECT_EQ(printing::PrinterReadyCheck(f.state, alsoCloseAborts), !alsoCloseAborts);
    EXPECT_EQ(f.printer->inJob(), !alsoCloseAborts);
  }
}

TEST(PrintingFailure, AWriteFailingMidJobIsShownAtOnceAndNothingMoreIsSent) {
  PrintingFixture f;
  ScreenLog log(f);
  f.state.roster.addRecord(SampleChild("Amy Smith"));
  // The first 100 bytes are accepted and the write that goes past them fails, so the job breaks
  // off after it has begun.
  f.printer->failWritesAfter(100);
  f.backend.push(kit::key::Enter);
  printing::PrintChildList(f.state);
  ASSERT_EQ(log.screens.size(), 1u);
  EXPECT_TRUE(log.showed(0, "The printout did not reach the printer:"));
  EXPECT_TRUE(log.showed(0, "The printer stopped taking data."));
  // Exactly 100 bytes means that nothing, not even a closing form feed, got through after the
  // failure.
  EXPECT_EQ(f.printer->allBytes().size(), 100u);
  EXPECT_TRUE(f.printer->jobs().empty());
  EXPECT_EQ(f.printer->jobsAbandoned(), 1);
  // The failure has been shown by now; left pending, it could be reported a second time.
  EXPECT_FALSE(f.state.errors.pending());

  // The next job prints in full.
  f.printer->failWritesAfter(1 << 20);
  // The state is the one that has just failed, and no key is queued, so this run must get through
  // without stopping at a message.
  printing::PrintChildList(f.state);
  EXPECT_EQ(f.printer->jobs().size(), 1u);
}

TEST(PrintingFailure, APrinterThatCannotStartAJobIsReportedBeforeAnythingIsPrinted) {
  PrintingFixture f;
  ScreenLog log(f);
  f.printer->failBeginJob(
      platform::Failure{"Printer.400, line 1: \"lpt\" is not a kind of printer."});
  f.backend.push(kit::key::Enter);
  printing::PrintPaymentHistory(f.state);
  ASSERT_EQ(log.screens.size(), 1u);
  EXPECT_TRUE(log.showed(0, "\"lpt\" is not a kind of printer."));
  EXPECT_EQ(f.printer->allBytes(), "");
  EXPECT_FALSE(f.printer->inJob());
  // the abort's repaint
  EXPECT_EQ(f.ui.screen().at(30, 10),
            (kit::Cell{' ', services::Attr(f.ui, services::Role::WorkArea)}));
}

}  // namespace
