/*
 * Checks how CUPS queue states, parallel port lines and USB port bits become one status byte,
 * which StatusReady judges and StatusText puts into words. In that byte 0x80 means not busy, 0x10
 * selected, 0x20 out of paper and 0x08 error. The rest covers the settings: ParsePrinterSettings
 * picks one kind of printer from text, and OpenConfiguredPrinter opens what a folder's settings
 * name, or LPT1.PRN without settings. PrintJob runs a whole job through that printer and returns
 * its failure text, empty on success.
 */
#include "platform/printer_ports.h"

#include <gtest/gtest.h>
#include <linux/lp.h>
#include <sys/stat.h>

#include "platform/printer.h"
#include "tests/support/outcome_text.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(CupsStatus, QueueStatesAndReasonsMapOntoTheReadyRuleAndSayWhy) {
  struct Case {
    int state;
    const char* reasons;
    bool accepting;
    std::uint8_t status;
    const char* reason;
  };
  // Conditions add up from the ready byte 0x90: a stopped queue clears 0x10, missing paper sets
  // 0x20, another error sets 0x08. Stopped and out of paper together give 0x90 - 0x10 + 0x20 =
  // 0xA0, with both reasons joined by a comma. A reason ending in -warning changes nothing, while
  // offline-report counts despite its mild ending.
  const Case cases[] = {
      {3, "none", true, 0x90, ""},
      {4, "none", true, 0x90, ""},  // busy with another job: ours waits in the queue
      {3, "", true, 0x90, ""},
      {5, "paused", true, 0x80, "the queue is stopped"},
      {5, "none", true, 0x80, "the queue is stopped"},
      {3, "none", false, 0x80, "the queue accepts no jobs"},
      {3, "offline-report", true, 0x80, "off line"},
      {3, "media-empty-error", true, 0xB0, "out of paper"},
      {3, "media-needed", true, 0xB0, "out of paper"},
      {3, "media-empty-warning", true, 0x90, ""},
      {3, "toner-low-warning,marker-supply-low-report", true, 0x90, ""},
      {3, "door-open-error", true, 0x98, "door open"},
      {4, "cups-missing-filter-warning, other-error", true, 0x98, "other"},
      {5, "paused,media-empty-error", true, 0xA0, "the queue is stopped, out of paper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.reasons << " " << c.accepting);
    const platform::QueueCondition q =
        platform::CupsQueueCondition(c.state, c.reasons, c.accepting);
    EXPECT_EQ(int(q.status), int(c.status));
    EXPECT_EQ(platform::StatusReady(q.status), c.status == 0x90);
    EXPECT_EQ(q.reason, c.reason);
  }
}

TEST(PrinterStatus, AStatusByteThatIsNotReadySaysWhyInWords) {
  struct Case {
    std::uint8_t status;
    const char* text;
  };
  // 0x28 has 0x80 and 0x10 clear and 0x20 and 0x08 set, so all four texts appear, in a fixed order
  // with busy last.
  const Case cases[] = {{0x90, ""},
                        {0x10, "busy"},
                        {0x80, "off line"},
                        {0xB0, "out of paper"},
                        {0x98, "printer error"},
                        {0x28, "off line, out of paper, printer error, busy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.status));
    EXPECT_EQ(platform::StatusText(c.status), c.text);
  }
}

TEST(DeviceStatus, ParallelPortLinesBecomeTheStatusByte) {
  struct Case {
    int bits;
    std::uint8_t status;
  };
  // Not busy (inverted line high), selected, no error (line high), acknowledge idle (high).
  constexpr int idle = LP_PBUSY | LP_PACK | LP_PSELECD | LP_PERRORP;
  // The expected byte is the port's bits with 0x48 flipped and the low three dropped, since
  // acknowledge and error are low when active. Idle is 0xD8, and 0xD8 ^ 0x48 = 0x90; with no lines
  // high, 0 ^ 0x48 = 0x48.
  const Case cases[] = {
      {idle, 0x90},
      {idle | 0x07, 0x90},         // the low bits are not status lines
      {idle & ~LP_PACK, 0xD0},     // acknowledging: still ready
      {idle & ~LP_PBUSY, 0x10},    // busy
      {idle | LP_POUTPA, 0xB0},    // paper out
      {idle & ~LP_PSELECD, 0x80},  // off line
      {idle & ~LP_PERRORP, 0x98},  // error line pulled low
      {0, 0x48},                   // nothing connected: busy, error
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.bits);
    const std::uint8_t s = platform::StatusFromParallelPort(c.bits);
    EXPECT_EQ(int(s), int(c.status));
    EXPECT_EQ(platform::StatusReady(s), c.status == 0x90 || c.status == 0xD0);
  }
}

TEST(DeviceStatus, UsbPortStatusHasNoBusyLine) {
  struct Case {
    int bits;
    std::uint8_t status;
  };
  // Each result is the input with 0x08 flipped and 0x80 set, so the byte never reads as busy: 0x38
  // becomes 0x30, then 0xB0.
  const Case cases[] = {{0x18, 0x90}, {0x38, 0xB0}, {0x08, 0x80}, {0x10, 0x98}, {0x00, 0x88}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.bits);
    EXPECT_EQ(int(platform::StatusFromUsbPort(c.bits)), int(c.status));
  }
}

TEST(PrinterSettings, NameOnePrinterOfThreeKinds) {
  const std::filesystem::path dir = "/data";
  using namespace platform;
  auto cups = ParsePrinterSettings("# office\n\ncups\n", dir);
  ASSERT_TRUE(cups && std::holds_alternative<CupsPrinter>(*cups));
  EXPECT_EQ(std::get<CupsPrinter>(*cups).queue, "");
  // The kind is matched in any case, and spaces and the carriage return around the words are
  // dropped, but the queue name keeps its capitals.
  auto named = ParsePrinterSettings("  CUPS   Laser_2 \r\n", dir);
  ASSERT_TRUE(named && std::holds_alternative<CupsPrinter>(*named));
  EXPECT_EQ(std::get<CupsPrinter>(*named).queue, "Laser_2");
  auto device = ParsePrinterSettings("device /dev/usb/lp0", dir);
  ASSERT_TRUE(device && std::holds_alternative<DevicePrinter>(*device));
  EXPECT_EQ(std::get<DevicePrinter>(*device).path, "/dev/usb/lp0");
  auto file = ParsePrinterSettings("file out/my printout.prn\n", dir);
  // A relative path is taken from the given folder, and spaces inside it belong to the name,
  // unlike in a queue name.
  ASSERT_TRUE(file && std::holds_alternative<FilePrinter>(*file));
  EXPECT_EQ(std::get<FilePrinter>(*file).path, "/data/out/my printout.prn");
}

TEST(PrinterSettings, UnusableSettingsSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"", "names no printer"},
      {"# nothing\n", "names no printer"},
      {"lpt1\n", "line 1: \"lpt1\" is not a kind of printer"},
      {"\ndevice\n", "line 2: \"device\" needs a path"},
      {"cups a b\n", "no spaces"},
      {"cups\nfile x\n", "line 2: only one printer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto setting = platform::ParsePrinterSettings(c.text, "/data");
    ASSERT_FALSE(setting);
    EXPECT_NE(setting.message().find(c.says), std::string::npos) << setting.message();
  }
}

// Writes one job through the configured printer of `dir`.
std::string PrintJob(const TempDir& dir, std::string_view bytes) {
  // Each call opens the printer anew, so two calls also show whether a later opening keeps what an
  // earlier one wrote.
  platform::PrinterStream stream(platform::OpenConfiguredPrinter(dir.path(), "test"));
  EXPECT_TRUE(stream.ready());
  stream.beginJob();
  stream.write(bytes);
  stream.formFeed();
  return testing_support::MessageOf(stream.job());
}

TEST(ConfiguredPrinter, WithoutSettingsJobsAreAppendedToLpt1PrnForTheOwnerOnly) {
  TempDir dir;
  // The length is given because the text holds a zero byte, where a plain literal would end. The
  // split literal keeps the E from being read as another hex digit of \x1b.
  const std::string bytes(
      "\x1b"
      "E\x1a\x00\r\n",
      6);
  EXPECT_EQ(PrintJob(dir, bytes), "");
  EXPECT_EQ(PrintJob(dir, "second"), "");
  EXPECT_EQ(dir.readFile("LPT1.PRN"), bytes + "\x0c\r\nsecond\x0c\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "LPT1.PRN").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ConfiguredPrinter, AFileAndADeviceNamedInTheSettingsTakeTheJob) {
  TempDir dir;
  dir.writeFile("printer.400", "file jobs.txt\n");
  EXPECT_EQ(PrintJob(dir, "one"), "");
  EXPECT_EQ(dir.readFile("jobs.txt"), "one\x0c\r\n");

  // A device without a printer status line (a plain file stands in) is taken to be ready.
  dir.writeFile("device.out", "");
  // Where file names are case-sensitive, printer.400 from above still exists, so this also expects
  // Printer.400 to be preferred.
  dir.writeFile("Printer.400", "device " + (dir.path() / "device.out").string() + "\n");
  EXPECT_EQ(PrintJob(dir, "two"), "");
  EXPECT_EQ(dir.readFile("device.out"), "two\x0c\r\n");
}

TEST(ConfiguredPrinter, AFailingPrinterReportsWhyInsteadOfTakingTheBytes) {
  TempDir dir;
  dir.writeFile("Printer.400", "plotter\n");
  // PrintJob expects ready() to succeed even here: unusable settings show up only as the failure
  // of the job.
  EXPECT_NE(PrintJob(dir, "x").find("\"plotter\" is not a kind of printer"), std::string::npos);

  dir.writeFile("Printer.400", "device " + (dir.path() / "no-such-device").string() + "\n");
  // A missing device is already not ready, which PrintJob would count as a test failure, so the
  // stream is driven by hand.
  platform::PrinterStream stream(platform::OpenConfiguredPrinter(dir.path(), "test"));
  EXPECT_FALSE(stream.ready());
  stream.beginJob();
  EXPECT_NE(stream.job().message().find("could not be opened"), std::string::npos);

  dir.writeFile("Printer.400", "file " + (dir.path() / "missing-dir" / "x").string() + "\n");
  EXPECT_NE(PrintJob(dir, "x").find("could not be opened"), std::string::npos);

  // Linux opens /dev/full normally but fails writes to it with "no space left", so this reaches
  // the write failure and not the opening one.
  dir.writeFile("Printer.400", "device /dev/full\n");
  EXPECT_NE(PrintJob(dir, "x").find("did not take the data: No space left on device"),
            std::string::npos);
}

}  // namespace
