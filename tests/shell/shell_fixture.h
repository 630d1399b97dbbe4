// A program run without a terminal: scripted keys, a fixed clock, a printer in memory and
// a fresh working directory.
#pragma once

#include <string>

#include "records/child_record.h"
#include "tests/support/app_rig.h"
#include "tests/support/file_size_limit.h"

namespace shell_testing {

inline records::ChildRecord Child(const std::string& name) {
  records::ChildRecord child = records::ChildRecord::NewChild();
  child.setPadded(records::child::childName, name);
  return child;
}

using testing_support::Bytes;

using testing_support::FileSizeLimit;

struct ShellFixture : testing_support::AppRig {
  explicit ShellFixture(bool colours = true) : AppRig(colours, {1980, 1, 1, 9, 5, 7}) {}

  // The distribution's menu and a driver file: what a first start needs.
  void installDistribution() const {
    dir.writeFile("BRELOMNU.400", DistributionFile("BRELOMNU.400"));
    dir.writeFile("CurrPrnt.400", std::string(records::kPrinterDriverSize, '\0'));
  }

  static std::string DistributionFile(const std::string& name);
};

}  // namespace shell_testing
