// The driver files delivered with the program agree with their catalogue and work with
// the driver choice.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dist/driver_catalogue.h"
#include "kit/keys.h"
#include "printing/printing.h"
#include "tests/printing/printing_fixture.h"

namespace {

// Reads in binary so that control bytes arrive unchanged. A file that cannot be opened gives an
// empty string, which then fails the comparisons.
std::string DistFile(const char* name) {
  std::ifstream in(std::string(BRELO_SOURCE_DIR) + "/dist/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The sizes pin the record layout: 12 names of 41 bytes make 492, and 13 drivers of 3104 bytes
// make 40352. There is one driver record more than there are names.
TEST(DistributionDrivers, TheCommittedFilesAreTheCatalogue) {
  EXPECT_EQ(DistFile("PrintLst.400"), dist::DriverListFile());
  EXPECT_EQ(DistFile("NewPrnt.400"), dist::DriversFile());
  EXPECT_EQ(DistFile("CurrPrnt.400"), dist::CurrentDriverFile());
  EXPECT_EQ(DistFile("PrintLst.400").size(), 12u * 41u);
  EXPECT_EQ(DistFile("NewPrnt.400").size(), 13u * 3104u);
  EXPECT_EQ(DistFile("CurrPrnt.400").size(), 3104u);
}

TEST(DistributionDrivers, TheDefaultIsThePlainDriverAndEveryEntryLoadsItsCodes) {
  printing_testing::PrintingFixture f;
  for (const char* name : {"PrintLst.400", "NewPrnt.400", "CurrPrnt.400"}) {
    // Works on copies, because choosing a driver replaces CurrPrnt.400 in the working folder.
    f.dir.writeFile(name, DistFile(name));
  }
  printing::LoadCurrentDriver(f.state);
  EXPECT_EQ(f.state.currentDriver.blockStartCodes(), "");
  EXPECT_EQ(f.state.currentDriver.blockEndCodes(), "");

  for (std::size_t k = 1; k <= dist::kDrivers.size(); ++k) {
    SCOPED_TRACE(k);
    // The keys are queued before the call that consumes them. The list opens on its first entry
    // each time, so entry k takes k - 1 moves: entry 9 needs eight Downs and must load the codes
    // of kDrivers[8].
    for (std::size_t i = 1; i < k; ++i) f.backend.push(kit::key::Down);
    f.backend.push(kit::key::Enter);
    printing::ChoosePrinterDriver(f.state);
    EXPECT_EQ(f.state.currentDriver.blockStartCodes(), dist::kDrivers[k - 1].blockStart);
    EXPECT_EQ(f.state.currentDriver.blockEndCodes(), dist::kDrivers[k - 1].blockEnd);
  }
  EXPECT_EQ(dist::kDrivers[8].name, "HP PCL - bold");
  EXPECT_EQ(dist::kDrivers[8].blockStart, "\x1b(s3B");
}

}  // namespace
