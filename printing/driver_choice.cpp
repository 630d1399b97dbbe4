#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/pick_list.h"
#include "platform/typed_file.h"
#include "printing/blocks.h"
#include "printing/driver_files.h"
#include "printing/printing.h"
#include "services/colours.h"

namespace printing {

namespace {

constexpr records::StringField kDriverName{0, 40};
constexpr const char* kNothingChanged = "The printer driver in force stays as it was.";

// The twelve names of the list, or what is wrong with the list file.
std::optional<std::string> ReadDriverNames(const std::filesystem::path& dir,
                                           std::vector<std::string>& names) {
  platform::PendingError errors;
  platform::TypedFile list(dir, kDriverListName, kDriverNameRecordSize, errors);
  if (list.reset() != 0) {
    return std::string("The list of printer drivers, ") + kDriverListName +
           ", is missing or cannot be read.";
  }
  std::array<std::uint8_t, kDriverNameRecordSize> record{};
  for (std::size_t i = 0; i < kDriverListEntries; ++i) {
    if (list.read(record) != 0) {
      return std::string("The list of printer drivers, ") + kDriverListName +
             ", holds fewer than " + std::to_string(kDriverListEntries) + " names.";
    }
    names.push_back(records::ReadString(record, kDriverName));
  }
  return std::nullopt;
}

// Driver record k of the drivers file, or what is wrong with that file.
std::optional<std::string> ReadDriver(const std::filesystem::path& dir, std::size_t k,
                                      records::PrinterDriver& driver) {
  platform::PendingError errors;
  platform::TypedFile drivers(dir, kDriversName, records::kPrinterDriverSize, errors);
  if (drivers.reset() != 0) {
    return std::string("The printer drivers file, ") + kDriversName +
           ", is missing or cannot be read.";
  }
  if (drivers.seek(k) != 0 || drivers.read(driver.bytes) != 0) {
    return std::string("The printer drivers file, ") + kDriversName +
           ", holds no driver for entry " + std::to_string(k) + " of the list.";
  }
  return std::nullopt;
}

// Makes `driver` the only record of the current-driver file, all at once.
std::optional<std::string> StoreCurrentDriver(const std::filesystem::path& dir,
                                              const records::PrinterDriver& driver) {
  platform::PendingError errors;
  platform::TypedFile current(dir, kCurrentDriverName, records::kPrinterDriverSize, errors);
  const std::span<const std::uint8_t> record[] = {driver.bytes};
  const platform::TypedFile::Replacement done = current.replaceContents(record);
  if (current.isOpen()) current.close();
  if (!done.replaced) {
    return std::string("The chosen driver could not be saved in ") + kCurrentDriverName + ": " +
           done.problem + ".";
  }
  return std::nullopt;
}

}  // namespace

void LoadCurrentDriver(services::AppState& state) {
  platform::TypedFile current(state.dir, kCurrentDriverName, records::kPrinterDriverSize,
                              state.errors);
  current.reset();
  records::PrinterDriver driver;
  if (current.read(driver.bytes) == 0) state.currentDriver = driver;
  current.close();
}

void ChoosePrinterDriver(services::AppState& state) {
  std::vector<std::string> names;
  if (auto problem = ReadDriverNames(state.dir, names)) {
    ShowPrintingProblem(state.ui, *problem, "No printer driver can be chosen.");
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
  const std::size_t k = kit::RunPickList(state.ui, layout, names) + 1;
  const int key = state.ui.lastKey();
  if (key == kit::key::Esc || key == kit::key::CloseClick) return;

  records::PrinterDriver chosen;
  if (auto problem = ReadDriver(state.dir, k, chosen)) {
    ShowPrintingProblem(state.ui, *problem, kNothingChanged);
    return;
  }
  if (auto problem = StoreCurrentDriver(state.dir, chosen)) {
    ShowPrintingProblem(state.ui, *problem, kNothingChanged);
    return;
  }
  state.currentDriver = chosen;
}

}  // namespace printing
