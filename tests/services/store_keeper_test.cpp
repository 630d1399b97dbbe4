// The keeper on the folder's files: what the door reads of the office's files before each
// command, and the office's saves of the child file.
#include "services/store_keeper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kit/keys.h"
#include "records/child_names.h"
#include "store/folder_store.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/shell_fixture.h"

namespace {

using shell_testing::Bytes;
using shell_testing::Child;
using shell_testing::FileSizeLimit;
using shell_testing::ShellFixture;

services::StoreKeeper KeeperOn(ShellFixture& f) {
  return services::StoreKeeper(
      std::make_unique<store::FolderStore>(f.dir.path(), store::FolderStore::Keeping::ChildRecords),
      f.ui);
}

std::string ProviderBytes(std::string_view name) {
  records::ProviderRecord provider;
  provider.setCut(records::provider::dayCareName, name);
  return std::string(provider.bytes().begin(), provider.bytes().end());
}

TEST(StoreKeeperReadStored, TakesTheChildrenInNameOrderAndTheProvidersLastRecord) {
  ShellFixture f;
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Bob")) + Bytes(Child("Ann")));
  f.dir.writeFile("MYINFO.400", ProviderBytes("Old Days") + ProviderBytes("Sunny Days"));
  services::StoreKeeper keeper = KeeperOn(f);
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
TEST(StoreKeeperReadStored, ReadsTheChildFileAgainOnlyOnceTheOfficeReplacedIt) {
  ShellFixture f;
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Bob")) + Bytes(Child("Ann")));
  services::StoreKeeper keeper = KeeperOn(f);
  ASSERT_TRUE(keeper.readStored(f.state));
  const records::ChildRecord* ann = &f.state.roster.at(1);
  ASSERT_TRUE(keeper.readStored(f.state));
  EXPECT_EQ(&f.state.roster.at(1), ann);

  f.dir.writeFile("NEW.400", Bytes(Child("Cal")));
  std::filesystem::rename(f.dir.path() / "NEW.400", f.dir.path() / "BRELOINF.400");
  ASSERT_TRUE(keeper.readStored(f.state));
  ASSERT_EQ(f.state.roster.count(), 1u);
  EXPECT_EQ(records::NameKey(f.state.roster.at(1)), "Cal");
}

TEST(StoreKeeperReadStored, RefusesAChildFileEndingInAPartialRecordAndKeepsTheRoster) {
  ShellFixture f;
  f.state.roster.addRecord(Child("Ann"));
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Bob")) + "partial");
  services::StoreKeeper keeper = KeeperOn(f);
  const auto read = keeper.readStored(f.state);
  ASSERT_FALSE(read);
  EXPECT_NE(read.message().find("BRELOINF.400 is damaged"), std::string::npos) << read.message();
  ASSERT_EQ(f.state.roster.count(), 1u);
  EXPECT_EQ(records::NameKey(f.state.roster.at(1)), "Ann");
}

TEST(StoreKeeperSave, TheChildFileIsSavedInNameOrder) {
  ShellFixture f;
  f.dir.writeFile("BRELOINF.400", "");
  for (const char* name : {"Bob", "Ann"}) {
    f.state.currentChild = Child(name);
    ASSERT_TRUE(f.state.keeper->storeAdded(f.state));
  }
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), Bytes(Child("Ann")) + Bytes(Child("Bob")));
  EXPECT_EQ(f.backend.presents(), 0);
}

TEST(StoreKeeperSave, AFailedWriteShowsABoxLeavesTheFileAndKeepsTheChange) {
  ShellFixture f;
  const std::string old = Bytes(Child("Ann"));
  f.dir.writeFile("BRELOINF.400", old);
  f.readChildren();
  f.backend.push(kit::key::Enter);
  {
    FileSizeLimit limit(old.size() + 100);
    f.state.currentChild = Child("Bob");
    EXPECT_FALSE(f.state.keeper->storeAdded(f.state));
  }
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), old);
  EXPECT_EQ(f.backend.bells(), 1);
  EXPECT_EQ(f.backend.pending(), 0u) << "the box waited for its key";
  const std::string shown = f.backend.shown().textDump();
  EXPECT_NE(shown.find("ERROR"), std::string::npos) << shown;
  EXPECT_NE(shown.find("could not be saved"), std::string::npos) << shown;
  ASSERT_TRUE(f.state.unsavedChildren.has_value());
  EXPECT_EQ(f.state.roster.count(), 2u) << "kept in memory until saved or given up";
  ASSERT_TRUE(f.state.keeper->saveAgain(f.state));
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), old + Bytes(Child("Bob")));
}

// The door goes on with the provider it read before when the file cannot be read now.
TEST(StoreKeeperReadStored, KeepsTheProviderReadBeforeWhenTheFileCannotBeReadNow) {
  ShellFixture f;
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Ann")));
  f.dir.writeFile("MYINFO.400", ProviderBytes("Sunny Days"));
  services::StoreKeeper keeper = KeeperOn(f);
  ASSERT_TRUE(keeper.readStored(f.state));
  f.dir.writeFile("MYINFO.400", ProviderBytes("Sunny Days") + "cut");
  ASSERT_TRUE(keeper.readStored(f.state));
  EXPECT_EQ(std::string(f.state.provider.bytes().begin(), f.state.provider.bytes().end()),
            ProviderBytes("Sunny Days"));
}

// The roster shows the children in the order the child file holds them, names held twice
// and renames included, so that a node and a record of the file are the same child.
TEST(StoreKeeperSave, TheRosterAndTheChildFileKeepOneOrder) {
  ShellFixture f;
  f.dir.writeFile("BRELOINF.400", "");
  f.readChildren();
  const auto marked = [](const char* name, std::uint8_t mark) {
    records::ChildRecord child = Child(name);
    child.bytes()[records::kChildRecordSize - 1] = mark;  // tells two of one name apart
    return child;
  };
  const auto sameOrder = [&] {
    const std::string file = f.dir.readFile("BRELOINF.400");
    std::string roster;
    for (std::uint32_t k = 1; k <= f.state.roster.count(); ++k)
      roster += Bytes(f.state.roster.at(k));
    return file == roster;
  };
  for (const auto& child :
       {marked("Amy", 1), marked("Bob", 2), marked("Amy", 3), marked("Cal", 4), marked("Amy", 5)}) {
    f.state.roster.goTo(1);
    f.state.currentChild = child;
    ASSERT_TRUE(f.state.keeper->storeAdded(f.state));
    EXPECT_TRUE(sameOrder()) << records::NameKey(child);
  }
  // Cal renamed to Abe stays where it was until the next child is added.
  f.state.roster.goTo(5);
  const records::ChildRecord cal = f.state.roster.at(5);
  ASSERT_EQ(records::NameKey(cal), "Cal");
  f.state.currentChild = cal;
  f.state.currentChild.setPadded(records::child::childName, "Abe");
  ASSERT_TRUE(f.state.keeper->storeEdited(f.state, cal));
  EXPECT_TRUE(sameOrder());
  f.state.currentChild = marked("Dan", 6);
  ASSERT_TRUE(f.state.keeper->storeAdded(f.state));
  EXPECT_TRUE(sameOrder());
  EXPECT_EQ(records::NameKey(f.state.roster.at(1)), "Abe");

  // A new start reads them in that order.
  const std::string file = f.dir.readFile("BRELOINF.400");
  f.startAgain();
  EXPECT_TRUE(sameOrder());
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), file);
}

// The store's own calls on the kept children: a removal keeps the others byte for byte, a
// save over a child read at an older version is refused and stores nothing.
TEST(KeptChildFile, RemovesAChildAndRefusesASaveOverAnOlderReading) {
  ShellFixture f;
  f.dir.writeFile("BRELOINF.400", Bytes(Child("Ann")) + Bytes(Child("Bob")) + Bytes(Child("Cy")));
  store::FolderStore folder(f.dir.path(), store::FolderStore::Keeping::ChildRecords);
  auto children = folder.children(store::Shelf::Roster);
  ASSERT_TRUE(children);
  ASSERT_EQ(children->size(), 3u);
  ASSERT_TRUE(folder.removeChild((*children)[1]));
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), Bytes(Child("Ann")) + Bytes(Child("Cy")));

  records::ChildRecord changed = (*children)[0].record;
  changed.setPadded(records::child::childName, "Ann");
  changed.bytes()[records::kChildRecordSize - 1] = 7;
  const auto saved = folder.saveChild((*children)[0], changed, store::Change::Edit);
  ASSERT_TRUE(saved) << saved.message();
  const auto again = folder.saveChild((*children)[0], changed, store::Change::Edit);
  EXPECT_FALSE(again);
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), Bytes(changed) + Bytes(Child("Cy")));
  const auto removed = folder.saveChild((*children)[1], changed, store::Change::Edit);
  EXPECT_FALSE(removed) << "a child removed is not saved";
}

}  // namespace
