/*
 * Checks what a command that changes data does when a data file is a symbolic link into another
 * folder. The fixture keeps the child file in a second folder and links to it; its tests run
 * archive and look at both sides. A change must reach the shared file while the link stays a link,
 * and a refusal must leave things as they were. The last test needs no link and covers two
 * spellings of one file name.
 */
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/instance_lock.h"
#include "records/data_files.h"
#include "tests/xfer/writing_fixture.h"
#include "xfer/base/xfer.h"

namespace xfer_test {
namespace {

namespace fs = std::filesystem;

// The child file of the folder is a link into another folder that shares it.
class LinkedChildFileTest : public XferTest {
 protected:
  // The plain child file has to go before the link is made, as create_symlink throws when the name
  // exists.
  void SetUp() override {
    writeFolder({});
    fs::remove(dir() / "BRELOINF.400");
    shared.writeFile("children.dat", Bytes(amy) + Bytes(bob));
    fs::create_symlink(shared.path() / "children.dat", dir() / "BRELOINF.400");
  }
  // The link has a check of its own because a plain file with the same bytes in its place would
  // read the same.
  void expectUnchanged(const std::map<std::string, std::string>& before) const {
    EXPECT_EQ(DataFiles(snapshot()), DataFiles(before));
    EXPECT_EQ(shared.readFile("children.dat"), Bytes(amy) + Bytes(bob));
    EXPECT_TRUE(fs::is_symlink(dir() / "BRELOINF.400"));
  }
  records::ChildRecord amy = FormChild("AMY");
  records::ChildRecord bob = FormChild("BOB");
  testing_support::TempDir shared;
};

TEST_F(LinkedChildFileTest, ArchiveReplacesTheSharedFileAndTheLinkStays) {
  const Outcome r = run({"archive", "--child", "amy", "--no-backup"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir() / "BRELOINF.400"));
  EXPECT_EQ(shared.readFile("children.dat"), Bytes(bob));
  EXPECT_EQ(readFile("BRELOARC.400"), Bytes(amy));
  EXPECT_EQ(run({"check"}).code, 0);
  // Beside the shared file: its folder's lock, taken too, and nothing staged left.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(shared.path()))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order. Sorted by bytes, the capital B comes before the small
  // c.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BRELO4.LCK", "children.dat"}));
}

TEST_F(LinkedChildFileTest, RefusedWhileTheSharedFilesFolderIsHeld) {
  // Kept in a variable so that the holder lives until the run is over.
  const auto brelo =
      platform::InstanceLock::Acquire(shared.path(), "BRELO 4", records::kFolderPrograms.anyHolder);
  ASSERT_TRUE(brelo.ok());
  const auto before = snapshot();
  const Outcome r = run({"archive", "--child", "amy", "--no-backup"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("BRELOINF.400 is a link to"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("BRELO 4 is already running in"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Nothing was changed."), std::string::npos) << r.err;
  expectUnchanged(before);
}

TEST_F(LinkedChildFileTest, ALinkToNothingIsRefused) {
  // The archive's link points nowhere; then the child file's too.
  fs::create_symlink(shared.path() / "archive.dat", dir() / "BRELOARC.400");
  // The first pass removes a file that was never made, which fs::remove accepts. In the second
  // both links point nowhere, and the message must name the child file's target.
  for (const char* missing : {"archive.dat", "children.dat"}) {
    fs::remove(shared.path() / missing);
    // Taken after the removal, which is the test's own change.
    const auto before = snapshot();
    const Outcome r = run({"archive", "--child", "amy"});
    EXPECT_EQ(r.code, 1) << missing;
    EXPECT_NE(
        r.err.find("is a link to " + (shared.path() / missing).string() + ", which does not exist"),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Nothing was changed."), std::string::npos) << r.err;
    EXPECT_EQ(DataFiles(snapshot()), DataFiles(before)) << missing;
    EXPECT_TRUE(fs::is_symlink(dir() / "BRELOINF.400"));
  }
}

TEST_F(XferTest, TwoSpellingsOfOneDataFileAreRefusedAsBrelo4RefusesThem) {
  writeFolder({FormChild("AMY")});
  // Both spellings are empty files, so the names alone must bring the refusal. The test needs a
  // file system that tells upper from lower case.
  writeFile("BRELOARC.400", "");
  writeFile("Breloarc.400", "");
  const auto before = snapshot();
  const Outcome r = run({"archive", "--child", "amy", "--no-backup"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("xfer4 cannot change this folder: \"BRELOARC.400\" and \"Breloarc.400\""),
            std::string::npos)
      << r.err;
  EXPECT_EQ(DataFiles(snapshot()), DataFiles(before));
}

}  // namespace
}  // namespace xfer_test
