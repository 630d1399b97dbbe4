// Printing without a terminal: scripted keys, a printer in memory, a fresh working
// directory, and the sample records the reports are printed from.
#pragma once

#include <string>

#include "tests/support/app_rig.h"
#include "tests/support/sample_records.h"

namespace printing_testing {

struct PrintingFixture : testing_support::AppRig {
  PrintingFixture() : AppRig(true, {1996, 3, 4, 10, 30, 0}) {}

  // The one job the printer took.
  std::string job() const {
    return printer->jobs().size() == 1 ? printer->jobs()[0] : std::string("<no single job>");
  }
};

using testing_support::ChildWithPayments;
using testing_support::SampleChild;
using testing_support::SampleProvider;
using testing_support::SetPayment;

}  // namespace printing_testing
