// A printer that is always ready and takes everything, for runs of the program's code where
// nothing is printed for real (fuzzing, benchmarks).
#pragma once

#include <string>
#include <string_view>

#include "platform/printer.h"

namespace platform {

class NullPrinter : public PrinterPort {
 public:
  std::uint8_t status() override { return 0x90; }
  Outcome<> beginJob() override { return {}; }
  Outcome<> write(std::string_view) override { return {}; }
  Outcome<> endJob() override { return {}; }
  void abandonJob() override {}
  std::string name() const override { return "nowhere"; }
};

}  // namespace platform
