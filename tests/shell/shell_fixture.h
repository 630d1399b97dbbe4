// A program run without a terminal: scripted keys, a fixed clock, a printer in memory and
// a fresh working directory.
#pragma once

#include <memory>
#include <string>

#include "kit/headless.h"
#include "kit/ui.h"
#include "platform/clock.h"
#include "records/child_record.h"
#include "shell/app_state.h"
#include "tests/support/memory_printer.h"
#include "tests/support/temp_dir.h"

namespace shell_testing {

inline records::ChildRecord Child(const std::string& name) {
  records::ChildRecord child = records::ChildRecord::NewChild();
  child.setPadded(records::child::childName, name);
  return child;
}

inline std::string Bytes(const records::ChildRecord& child) {
  return std::string(child.bytes().begin(), child.bytes().end());
}

struct ShellFixture {
  explicit ShellFixture(bool colours = true)
      : backend(colours),
        ui(backend),
        clock(platform::DateTime{1980, 1, 1, 9, 5, 7}),
        state(ui, clock, dir.path(), std::make_unique<testing_support::MemoryPrinter>()) {}

  // The distribution's menu and a driver file: what a first start needs.
  void installDistribution() const {
    dir.writeFile("BRELOMNU.400", DistributionFile("BRELOMNU.400"));
    dir.writeFile("CurrPrnt.400", std::string(records::kPrinterDriverSize, '\0'));
  }

  static std::string DistributionFile(const std::string& name);

  testing_support::TempDir dir;
  kit::HeadlessBackend backend;
  kit::Ui ui;
  platform::FixedClock clock;
  shell::AppState state;
};

}  // namespace shell_testing
