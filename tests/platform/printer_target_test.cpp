// Printer targets that misbehave: a pipe nobody reads, a reader that goes away in the
// middle of a job, a reader that stops reading, a missing print server library. None of
// them may hold the program or end it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <string>

#include "platform/printer.h"
#include "platform/printer_ports.h"
#include "platform/unique_fd.h"
#include "tests/support/outcome_text.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::MessageOf;

using namespace std::chrono_literals;
using testing_support::TempDir;

// SIGPIPE at its default, as in a program that does not ignore it: a reader that goes
// away must still only fail the write, not end the program.
class DefaultSigpipe {
 public:
  DefaultSigpipe() : previous_(std::signal(SIGPIPE, SIG_DFL)) {}
  ~DefaultSigpipe() { std::signal(SIGPIPE, previous_); }

 private:
  void (*previous_)(int);
};

using OpenPort = std::function<std::unique_ptr<platform::PrinterPort>(const std::filesystem::path&,
                                                                      std::chrono::milliseconds)>;

struct Kind {
  const char* setting;
  OpenPort open;
};
const Kind kKinds[] = {
    {"device",
     [](const std::filesystem::path& p, std::chrono::milliseconds limit) {
       return platform::OpenDevicePrinter(p, "fifo", limit);
     }},
    {"file",
     [](const std::filesystem::path& p, std::chrono::milliseconds limit) {
       return platform::OpenFilePrinter(p, "fifo", limit);
     }},
};

struct Fifo {
  Fifo() : path(dir.path() / "fifo") { EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0); }
  platform::UniqueFd openReader() const {
    return platform::UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  }
  TempDir dir;
  std::filesystem::path path;
};

TEST(PrinterTarget, APipeNobodyReadsIsNotReadyAtOnceAndSaysWhy) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.setting);
    Fifo fifo;
    platform::PrinterStream stream(kind.open(fifo.path, 10s));
    const auto start = std::chrono::steady_clock::now();
    const platform::Outcome<> ready = stream.ready();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(MessageOf(ready), "fifo: no such device, or nothing reads from it");

    // With a reader the same printer takes the job.
    const platform::UniqueFd reader = fifo.openReader();
    EXPECT_TRUE(stream.ready());
    stream.beginJob();
    stream.write("page");
    stream.formFeed();
    EXPECT_EQ(MessageOf(stream.job()), "");
    char got[16] = {};
    EXPECT_EQ(::read(reader.get(), got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "page\f\r\n");
  }
}

TEST(PrinterTarget, AReaderThatGoesAwayMidJobFailsTheJobAndTheNextQueryIsNotReady) {
  const DefaultSigpipe sigpipe;
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.setting);
    Fifo fifo;
    platform::UniqueFd reader = fifo.openReader();
    platform::PrinterStream stream(kind.open(fifo.path, 10s));
    ASSERT_TRUE(stream.ready());
    stream.beginJob();
    stream.write("first line\r\n");
    EXPECT_TRUE(stream.job());
    reader.reset();
    stream.write("second line\r\n");
    ASSERT_FALSE(stream.job());
    EXPECT_NE(stream.job().message().find("nothing reads from it any more"), std::string::npos)
        << stream.job().message();
    stream.formFeed();
    EXPECT_EQ(stream.takeDeliveryNote(), "");
    EXPECT_FALSE(stream.ready());
  }
}

TEST(PrinterTarget, AReaderThatStopsReadingFailsTheWriteAndReadsAsNotReadyAfterTheLimit) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.setting);
    Fifo fifo;
    const platform::UniqueFd reader = fifo.openReader();
    platform::PrinterStream stream(kind.open(fifo.path, 50ms));
    ASSERT_TRUE(stream.ready());
    stream.beginJob();
    // More than any pipe holds.
    stream.write(std::string(std::size_t{4} << 20, 'x'));
    ASSERT_FALSE(stream.job());
    EXPECT_NE(stream.job().message().find("it took no data for"), std::string::npos)
        << stream.job().message();
    stream.abandonJob();
    EXPECT_EQ(MessageOf(stream.ready()), "fifo: it takes no data");
  }
}

TEST(PrinterTarget, WithoutThePrintServerLibraryACupsJobFailsAtOnceSayingSo) {
  platform::PrinterStream stream(
      platform::OpenCupsPrinter("front-desk", "test", "libcups-absent.so.9"));
  EXPECT_TRUE(stream.ready());  // the job starts, so that its failure text is shown
  stream.beginJob();
  EXPECT_FALSE(stream.job());
  EXPECT_EQ(stream.job().message().rfind("The print server library is not installed: "
                                         "libcups-absent.so.9 could not be loaded",
                                         0),
            0u)
      << stream.job().message();
  EXPECT_EQ(stream.port().name(), "queue front-desk");
}

}  // namespace
