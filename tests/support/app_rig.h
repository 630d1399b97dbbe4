// One run of the program without a terminal: scripted keys, a fixed clock, a printer in
// memory and a fresh working directory, with the shared state built over them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/ui.h"
#include "platform/clock.h"
#include "records/child_record.h"
#include "services/app_state.h"
#include "services/store_keeper.h"
#include "store/folder_store.h"
#include "tests/support/memory_printer.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// A child record as it stands in the child file.
inline std::string Bytes(const records::ChildRecord& child) {
  return std::string(child.bytes().begin(), child.bytes().end());
}

struct AppRig {
  AppRig(bool colours, const platform::DateTime& now)
      : backend(colours),
        ui(backend),
        clock(now),
        printer(new MemoryPrinter),
        state(ui, clock, dir.path(), std::unique_ptr<platform::PrinterPort>(printer)) {}

  // The children of the folder's child file read into the roster, as a command reads them
  // before it runs, the roster's current child in state.currentChild.
  void readChildren() {
    const auto read = state.keeper->refresh(state);
    if (!read) throw std::runtime_error("the children could not be read: " + read.message());
    state.roster.fetchCurrent(state.currentChild);
  }

  // A new keeper on the folder, the children read as the files hold them: as after a
  // restart.
  void startAgain() {
    state.keeper = std::make_unique<services::StoreKeeper>(
        std::make_unique<store::FolderStore>(dir.path(), store::FolderStore::Keeping::ChildRecords),
        ui);
    readChildren();
  }

  void type(std::string_view text) { backend.pushText(text); }
  void click(int col, int row) { backend.pushClick(kit::key::LeftClick, col, row); }
  void press(int code, int times = 1) {
    for (int i = 0; i < times; ++i) backend.push(code);
  }

  // Runs `body` until it returns or the scripted keys run out; true when they ran out,
  // with the screen of that last wait in backend.shown().
  template <typename Body>
  bool runOut(Body body) {
    try {
      body();
    } catch (const kit::ScriptEnded&) {
      return true;
    }
    return false;
  }

  // Characters of the last shown screen at a position.
  std::string shownAt(int col, int row, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c)
      out += static_cast<char>(backend.shown().at(c, row).ch);
    return out;
  }

  TempDir dir;
  kit::HeadlessBackend backend;
  kit::Ui ui;
  platform::FixedClock clock;
  MemoryPrinter* printer;  // owned by state.printer
  services::AppState state;
};

}  // namespace testing_support
