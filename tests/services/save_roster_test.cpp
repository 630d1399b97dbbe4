/*
 * Checks that SaveRoster writes the roster to the child file as it stands, and that a failed write
 * is reported in a box with the old file kept.
 */
#include <gtest/gtest.h>

#include "kit/keys.h"
#include "services/services.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/shell_fixture.h"

namespace {

using shell_testing::Bytes;
using shell_testing::Child;
using shell_testing::FileSizeLimit;
using shell_testing::ShellFixture;

TEST(SaveRoster, WritesTheRosterInOrder) {
  ShellFixture f;
  f.state.childFile.createChecked();
  // Bob goes in before Ann, so the file shows that saving does not sort.
  f.state.roster.addRecord(Child("Bob"));
  f.state.roster.addRecord(Child("Ann"));
  services::SaveRoster(f.state);
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), Bytes(Child("Bob")) + Bytes(Child("Ann")));
  EXPECT_EQ(f.backend.presents(), 0);
}

TEST(SaveRoster, FailedWriteShowsABoxAndLeavesTheFile) {
  ShellFixture f;
  const std::string old = Bytes(Child("Ann"));
  f.dir.writeFile("BRELOINF.400", old);
  f.state.childFile.openChecked();
  f.state.childFile.loadRoster(f.state.roster, f.state.currentChild);
  f.state.roster.addRecord(Child("Bob"));
  f.state.roster.addRecord(Child("Cy"));
  // The box waits inside SaveRoster, so its closing key has to be queued first.
  f.backend.push(kit::key::Enter);
  {
    // The limit allows the old one-record file and 100 bytes more, so writing three records fails
    // on the way. The block ends the limit before the checks.
    FileSizeLimit limit(old.size() + 100);
    services::SaveRoster(f.state);
  }
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), old);
  EXPECT_EQ(f.backend.bells(), 1);
  EXPECT_EQ(f.backend.pending(), 0u) << "the box waited for its key";
  const std::string shown = f.backend.shown().textDump();
  EXPECT_NE(shown.find("ERROR"), std::string::npos) << shown;
  EXPECT_NE(shown.find("could not be saved"), std::string::npos) << shown;
}

}  // namespace
