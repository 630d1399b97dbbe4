// The user's printer on Linux, as named in "Printer.400" in the working directory: a CUPS
// queue, a printer device or a plain file. Each port reports the PC-style status byte
// of platform/printer.h and hands every byte on unchanged.
//
// "Printer.400" holds one setting line; blank lines and lines starting with '#' are
// ignored:
//   cups            the default CUPS destination
//   cups QUEUE      the CUPS queue of that name
//   device PATH     a printer device such as /dev/usb/lp0 or /dev/lp0
//   file NAME       a file appended to (a relative name is in the working directory)
// Without the file, output is appended to "LPT1.PRN" in the working directory.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/outcome.h"
#include "platform/printer.h"
#include "platform/printer_write.h"

namespace platform {

inline constexpr const char* kPrinterSettingsName = "Printer.400";
inline constexpr const char* kDefaultPrinterFile = "LPT1.PRN";

struct CupsPrinter {
  std::string queue;  // empty: the default destination
};
struct DevicePrinter {
  std::filesystem::path path;
  std::string name;  // as the setting writes it
};
struct FilePrinter {
  std::filesystem::path path;
  std::string name;  // as the setting writes it
};
using PrinterSetting = std::variant<CupsPrinter, DevicePrinter, FilePrinter>;

// Reads the settings text of "Printer.400"; relative paths are taken from `dir`. A failure
// names the line and what is wrong with it.
Outcome<PrinterSetting> ParsePrinterSettings(std::string_view text,
                                             const std::filesystem::path& dir);

// The printer that "Printer.400" in `dir` names. A setting that cannot be used gives a
// port that reports itself ready, so that the job starts and its failure text, saying
// what is wrong with the setting, reaches the user at once. A print server lists the jobs
// under `jobTitle`.
std::unique_ptr<PrinterPort> OpenConfiguredPrinter(const std::filesystem::path& dir,
                                                   std::string jobTitle);

// The print server's library, loaded when a CUPS printer is first used.
inline constexpr const char* kCupsLibraryName = "libcups.so.2";

std::unique_ptr<PrinterPort> OpenCupsPrinter(std::string queue, std::string jobTitle,
                                             std::string library = kCupsLibraryName);
// `name` is what the user is told the printer is called; a device or file that takes no
// data for `stallLimit` is given up.
std::unique_ptr<PrinterPort> OpenDevicePrinter(
    std::filesystem::path path, std::string name,
    std::chrono::milliseconds stallLimit = kPrinterStallLimit);
std::unique_ptr<PrinterPort> OpenFilePrinter(
    std::filesystem::path path, std::string name,
    std::chrono::milliseconds stallLimit = kPrinterStallLimit);

// A CUPS queue's printer-state (3 idle, 4 processing, 5 stopped), its comma-separated
// printer-state-reasons and whether it accepts jobs, as a status byte, with the reason in
// words when it is not ready. A processing queue is ready: the job waits its turn.
struct QueueCondition {
  std::uint8_t status;
  std::string reason;
};
QueueCondition CupsQueueCondition(int printerState, std::string_view reasons, bool acceptingJobs);

// The kernel's parallel-port status (LPGETSTATUS: the raw port lines, where bit 7 is the
// inverted busy line and the acknowledge and error lines are active low) as a status byte.
std::uint8_t StatusFromParallelPort(int portBits);
// A USB printer's port status (LPGETSTATUS on /dev/usb/lp*: bit 3 not error, bit 4
// selected, bit 5 paper empty; it has no busy line) as a status byte.
std::uint8_t StatusFromUsbPort(int portBits);

}  // namespace platform
