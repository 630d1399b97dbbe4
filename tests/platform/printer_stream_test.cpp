/*
 * Checks PrinterStream against a printer kept in memory, which records bytes and jobs and can be
 * told to fail. A job runs from beginJob, or from a first write without it, to formFeed or
 * abandonJob. The first failure stays in job() until the next job begins, and meanwhile nothing
 * more reaches the port.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/printer.h"
#include "tests/support/memory_printer.h"
#include "tests/support/outcome_text.h"

namespace {

using testing_support::MessageOf;

using testing_support::MemoryPrinter;

// The stream owns the port; the raw pointer only lets tests steer and inspect it. `port` must stay
// declared before `stream`, because members are initialized in that order and the stream takes its
// value.
struct Stream {
  Stream() : port(new MemoryPrinter), stream(std::unique_ptr<platform::PrinterPort>(port)) {}
  MemoryPrinter* port;
  platform::PrinterStream stream;
};

TEST(ReadyRule, MasksTheStatusByteWithB8AndWants90) {
  struct Case {
    std::uint8_t status;
    bool ready;
  };
  // 0xD0 and 0x97 both leave 0x90 under the mask 0xB8, as 0x40 and the low three bits are ignored;
  // 0xB0 keeps 0x20 and fails.
  const Case cases[] = {{0x90, true},  {0xD0, true},  {0x97, true},  {0x10, false},
                        {0xB0, false}, {0x80, false}, {0x98, false}, {0x00, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.status));
    EXPECT_EQ(platform::StatusReady(c.status), c.ready);
    Stream s;
    s.port->setStatus(c.status);
    EXPECT_EQ(s.stream.ready().ok(), c.ready);
  }
}

TEST(PrinterStream, AJobRunsFromBeginToFormFeedWithEveryByteUnchanged) {
  Stream s;
  s.stream.beginJob();
  s.stream.write(std::string("\x1b@\x1a\x00x", 5));
  s.stream.writeChar('\x0c');
  s.stream.endLine();
  EXPECT_TRUE(s.port->inJob());
  s.stream.formFeed();
  ASSERT_EQ(s.port->jobs().size(), 1u);
  // The 5 bytes written, the single \x0c, the line end of 2 and the closing form feed of 3 make
  // 11.
  EXPECT_EQ(s.port->jobs()[0], std::string("\x1b@\x1a\x00x\x0c\r\n\x0c\r\n", 11));
  EXPECT_FALSE(s.port->inJob());
  EXPECT_TRUE(s.stream.job());
}

TEST(PrinterStream, AfterAFailedWriteNothingMoreIsSentInThatJobAndTheFailureIsKept) {
  Stream s;
  s.port->failWritesAfter(4);
  s.stream.beginJob();
  s.stream.write("abc");
  s.stream.write("def");
  s.stream.write("ghi");
  s.stream.formFeed();
  EXPECT_EQ(MessageOf(s.stream.job()), MemoryPrinter::kWriteFailure);
  // The limit of 4 takes "abc" and the "d" of "def"; "ghi" and the form feed are never sent, and
  // the job counts as abandoned.
  EXPECT_EQ(s.port->allBytes(), "abcd");
  EXPECT_TRUE(s.port->jobs().empty());
  EXPECT_EQ(s.port->jobsAbandoned(), 1);

  // The next job starts afresh.
  s.port->failWritesAfter(100);
  s.stream.beginJob();
  EXPECT_TRUE(s.stream.job());
  s.stream.write("x");
  s.stream.formFeed();
  ASSERT_EQ(s.port->jobs().size(), 1u);
  EXPECT_EQ(s.port->jobs()[0], "x\x0c\r\n");
}

TEST(PrinterStream, AJobThatCannotBeginSendsNothing) {
  Stream s;
  s.port->failBeginJob(platform::Failure{"no printer here"});
  s.stream.beginJob();
  EXPECT_EQ(MessageOf(s.stream.job()), "no printer here");
  s.stream.write("abc");
  s.stream.formFeed();
  EXPECT_EQ(s.port->allBytes(), "");
  EXPECT_TRUE(s.port->jobs().empty());
}

TEST(PrinterStream, AbandoningSendsNothingFurtherAndWritingLaterStartsANewJob) {
  Stream s;
  s.stream.beginJob();
  s.stream.abandonJob();
  EXPECT_EQ(s.port->jobsAbandoned(), 1);
  EXPECT_EQ(s.port->allBytes(), "");
  s.stream.write("late");
  // The write after the abandoned job began a second one by itself.
  EXPECT_EQ(s.port->jobsBegun(), 2);
  s.stream.formFeed();
  ASSERT_EQ(s.port->jobs().size(), 1u);
  EXPECT_EQ(s.port->jobs()[0], "late\x0c\r\n");
}

TEST(PrinterStream, TellsOnceWhereAWholeJobWentAndNothingForAFailedOrAbandonedOne) {
  Stream s;
  EXPECT_EQ(s.stream.takeDeliveryNote(), "");
  s.stream.beginJob();
  s.stream.write("page");
  s.stream.formFeed();
  EXPECT_EQ(s.stream.takeDeliveryNote(), "Sent to the test printer");
  // Taking the note clears it, so a caller shows it once.
  EXPECT_EQ(s.stream.takeDeliveryNote(), "");

  s.stream.write("one");
  s.stream.formFeed();
  s.port->failWritesAfter(2);
  s.stream.beginJob();  // a new job that fails: the earlier note no longer holds
  s.stream.write("two");
  s.stream.formFeed();
  EXPECT_EQ(s.stream.takeDeliveryNote(), "");

  s.port->failWritesAfter(100);
  s.stream.beginJob();
  s.stream.abandonJob();
  EXPECT_EQ(s.stream.takeDeliveryNote(), "");
}

TEST(PrinterStream, SaysWhichPrinterIsNotReadyAndWhyFromTheLastStatus) {
  Stream s;
  s.port->setStatus(0xB0);
  EXPECT_EQ(MessageOf(s.stream.ready()), "the test printer: out of paper");
  // The status is asked for again at each ready(), so the text follows the change.
  s.port->setStatus(0x80);
  EXPECT_EQ(MessageOf(s.stream.ready()), "the test printer: off line");
}

}  // namespace
