/*
 * Reads the printer driver in force into the program's state, and lets the user replace it. A
 * choice goes from the list of names to the record of the same number in the drivers file, then to
 * the current-driver file, and last to the state. Each step that fails ends the choice with a box,
 * before the state is touched.
 */
#include <array>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/pick_list.h"
#include "platform/outcome.h"
#include "platform/typed_file.h"
#include "printing/print_job.h"
#include "printing/printing.h"
#include "records/data_files.h"
#include "records/driver_files.h"
#include "services/colours.h"

namespace printing {

namespace {

constexpr records::StringField kDriverName{0, 40};
constexpr const char* kNothingChanged = "The printer driver in force stays as it was.";

// The twelve names of the list file.
platform::Outcome<std::vector<std::string>> ReadDriverNames(const std::filesystem::path& dir) {
  // This function has its own PendingError, so a failure here comes back only as the returned text
  // and leaves nothing pending in the program's shared state.
  platform::PendingError errors;
  platform::TypedFile list(dir, records::kDriverListName, records::kDriverNameRecordSize, errors);
  if (list.reset() != 0) {
    return platform::Failure{std::string("The list of printer drivers, ") +
                             records::kDriverListName + ", is missing or cannot be read."};
  }
  std::vector<std::string> names;
  std::array<std::uint8_t, records::kDriverNameRecordSize> record{};
  for (std::size_t i = 0; i < records::kDriverListEntries; ++i) {
    // One name short refuses the whole list, so the user is never offered part of it.
    if (list.read(record) != 0) {
      return platform::Failure{std::string("The list of printer drivers, ") +
                               records::kDriverListName + ", holds fewer than " +
                               std::to_string(records::kDriverListEntries) + " names."};
    }
    names.push_back(records::ReadString(record, kDriverName));
  }
  return names;
}

// Driver record k of the drivers file.
platform::Outcome<records::PrinterDriver> ReadDriver(const std::filesystem::path& dir,
                                                     std::size_t k) {
  platform::PendingError errors;
  platform::TypedFile drivers(dir, records::kDriversName, records::kPrinterDriverSize, errors);
  if (drivers.reset() != 0) {
    return platform::Failure{std::string("The printer drivers file, ") + records::kDriversName +
                             ", is missing or cannot be read."};
  }
  records::PrinterDriver driver;
  // Record numbers count from 0, so seek(k) passes over k records before the read.
  if (drivers.seek(k) != 0 || drivers.read(driver.bytes) != 0) {
    return platform::Failure{std::string("The printer drivers file, ") + records::kDriversName +
                             ", holds no driver for entry " + std::to_string(k) + " of the list."};
  }
  return driver;
}

// Makes `driver` the only record of the current-driver file, all at once.
platform::Outcome<> StoreCurrentDriver(const std::filesystem::path& dir,
                                       const records::PrinterDriver& driver) {
  platform::PendingError errors;
  platform::TypedFile current(dir, records::kCurrentDriverName, records::kPrinterDriverSize,
                              errors);
  // A list of one span: the whole file becomes this single record, whatever it held before.
  const std::span<const std::uint8_t> record[] = {driver.bytes};
  // The file needs no reset() or rewrite() first, since the new contents are written beside it and
  // renamed over it.
  const auto replaced = current.replaceContents(record, records::kFolderPrograms.staged.saved);
  // Success leaves the file open on the new contents; failure leaves it as it was, not open, with
  // nothing to close.
  if (current.isOpen()) current.close();
  if (!replaced) {
    return platform::Failure{std::string("The chosen driver could not be saved in ") +
                             records::kCurrentDriverName + ": " + replaced.message() + "."};
  }
  return {};
}

}  // namespace

// Works on the shared errors, so a failure stays pending there for the caller to check. The record
// is read into a local driver first: a missing or short file leaves state.currentDriver unchanged.
void LoadCurrentDriver(services::AppState& state) {
  platform::TypedFile current(state.dir, records::kCurrentDriverName, records::kPrinterDriverSize,
                              state.errors);
  current.reset();
  records::PrinterDriver driver;
  if (current.read(driver.bytes) == 0) state.currentDriver = driver;
  current.close();
}

void ChoosePrinterDriver(services::AppState& state) {
  const auto names = ReadDriverNames(state.dir);
  if (!names) {
    ShowPrintingProblem(state.ui, names.message(), "No printer driver can be chosen.");
    return;
  }

  kit::Screen& screen = state.ui.screen();
  const std::uint8_t hint = services::Attr(state.ui, services::Role::KeyHint);
  screen.writeCentred(22, "Highlight The Printer Driver That You Want To Use", hint);
  screen.writeCentred(23, "Press ESC To Abort Or Press ENTER To Continue And Save", hint);

  kit::PickListSpec layout;
  layout.window.frame = {15, 3, 65, 20};
  layout.window.borderStyle = 2;
  layout.window.title = "Choose A Printer Driver";
  layout.window.closeMark = true;
  layout.itemWidth = 45;
  // The list counts its lines from 0, but the first name belongs to record 1 of the drivers file.
  // Picking the third name gives 2 + 1 = 3 and so reads record 3; record 0 is not reached from
  // here.
  const std::size_t k = kit::RunPickList(state.ui, layout, *names) + 1;
  const int key = state.ui.lastKey();
  // Leaving the list this way stores nothing, whatever line it gave back.
  if (key == kit::key::Esc || key == kit::key::CloseClick) return;

  const auto chosen = ReadDriver(state.dir, k);
  if (!chosen) {
    ShowPrintingProblem(state.ui, chosen.message(), kNothingChanged);
    return;
  }
  if (const platform::Outcome<> stored = StoreCurrentDriver(state.dir, *chosen); !stored) {
    ShowPrintingProblem(state.ui, stored.message(), kNothingChanged);
    return;
  }
  // Set only once the file holds the driver, so that the state and the file do not part when
  // saving fails.
  state.currentDriver = *chosen;
}

}  // namespace printing
