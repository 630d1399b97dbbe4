// The data files the printing journeys start from, kept beside the printouts they must
// give: the child file holds the children of child_list_two.prn (Amy with the payments of
// payments_three.prn) and the provider file the heading of every report.
#include <gtest/gtest.h>

#include "tests/printing/printing_fixture.h"
#include "tests/support/golden.h"

namespace {

std::string Bytes(const auto& record) {
  return std::string(record.begin(), record.end());
}

TEST(JourneyFiles, ChildAndProviderFiles) {
  using namespace printing_testing;
  testing_support::ExpectGolden(
      "printing/journey/BRELOINF.400",
      Bytes(ChildWithPayments({1, 2, 3}).bytes()) + Bytes(SampleChild("Zoe Adams").bytes()));
  testing_support::ExpectGolden("printing/journey/MYINFO.400", Bytes(SampleProvider().bytes()));
}

}  // namespace
