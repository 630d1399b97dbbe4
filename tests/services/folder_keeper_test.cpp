// What the door reads of the office's files before each command.
#include "services/folder_keeper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "records/child_names.h"
#include "tests/support/shell_fixture.h"

namespace {

using shell_testing::Bytes;
using shell_testing::Child;
using shell_testing::ShellFixture;

// Gives the bytes of one whole provider record, so joining two results makes a file of two
// records.
std::string ProviderBytes(std::string_view name) {
  records::ProviderRecord provider;
  provider.setCut(records::provider::dayCareName, name);
  return std::string(provider.bytes().begin(), provider.bytes().end());
}

TEST(FolderKeeperReadStored, TakesTheChildrenInNameOrderAndTheProvidersLastRecord) {
  ShellFixture f;
  // Bob is stored first, so finding Ann at position 1 shows that the order comes from a sort after
  // reading and not from the file.
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Bob")) + Bytes(Child("Ann")));
  f.dir.writeFile("MYINFO.400", ProviderBytes("Old Days") + ProviderBytes("Sunny Days"));
  services::FolderKeeper keeper;
  const auto read = keeper.readStored(f.state);
  ASSERT_TRUE(read) << read.message();
  ASSERT_EQ(f.state.roster.count(), 2u);
  EXPECT_EQ(records::NameKey(f.state.roster.at(1)), "Ann");
  EXPECT_EQ(records::NameKey(f.state.roster.at(2)), "Bob");
  EXPECT_EQ(std::string(f.state.provider.bytes().begin(), f.state.provider.bytes().end()),
            ProviderBytes("Sunny Days"));
}

// A child file the office has not replaced since is not read again: the roster keeps its
// records where they are; one replaced is read.
TEST(FolderKeeperReadStored, ReadsTheChildFileAgainOnlyOnceTheOfficeReplacedIt) {
  ShellFixture f;
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Bob")) + Bytes(Child("Ann")));
  services::FolderKeeper keeper;
  ASSERT_TRUE(keeper.readStored(f.state));
  // The address is kept, not a copy: reading the file again would build the records anew, while an
  // unchanged address shows that they were left in place. The pointer must not be used after the
  // replaced file is read below.
  const records::ChildRecord* ann = &f.state.roster.at(1);
  ASSERT_TRUE(keeper.readStored(f.state));
  EXPECT_EQ(&f.state.roster.at(1), ann);

  // The new file is written under another name and renamed over the old one, so the child file is
  // replaced as a whole and not rewritten in place.
  f.dir.writeFile("NEW.400", Bytes(Child("Cal")));
  std::filesystem::rename(f.dir.path() / "NEW.400", f.dir.path() / "BRELOINF.400");
  ASSERT_TRUE(keeper.readStored(f.state));
  ASSERT_EQ(f.state.roster.count(), 1u);
  EXPECT_EQ(records::NameKey(f.state.roster.at(1)), "Cal");
}

// Bob's record is complete, yet it is not taken either. The file is refused as a whole, and the
// roster still holds the Ann it had before the call.
TEST(FolderKeeperReadStored, RefusesAChildFileEndingInAPartialRecordAndKeepsTheRoster) {
  ShellFixture f;
  f.state.roster.addRecord(Child("Ann"));
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Bob")) + "partial");
  services::FolderKeeper keeper;
  const auto read = keeper.readStored(f.state);
  ASSERT_FALSE(read);
  EXPECT_NE(read.message().find("BRELOINF.400 is damaged"), std::string::npos) << read.message();
  ASSERT_EQ(f.state.roster.count(), 1u);
  EXPECT_EQ(records::NameKey(f.state.roster.at(1)), "Ann");
}

}  // namespace
