/*
 * Checks how a data folder is claimed before a start, and which files the program loads and saves
 * once it runs. The claim tests work on bare temporary folders and read the outcome through one
 * helper, while the tests of loading and saving use the whole fixture. A successful claim holds
 * its locks for as long as the outcome lives, so a test that needs a folder held keeps the claim
 * in an inner scope and claims again after it. Listing failures are injected through a folder
 * reader that counts its calls.
 */
#include "shell/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "kit/keys.h"
#include "services/services.h"
#include "shell/program.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using shell_testing::Bytes;
using shell_testing::Child;
using shell_testing::ShellFixture;

// Null means the claim succeeded. The pointer leads into the outcome itself, so one taken from a
// temporary is good only within that statement, and the locks of that temporary go at its end too.
const std::string* Refusal(const platform::Outcome<std::vector<platform::InstanceLock>>& c) {
  return c ? nullptr : &c.message();
}

// Lists as the system does, except the n-th listing (1-based), which fails with EIO.
platform::FolderReader FailingListing(int n) {
  // The count lives in the closure, hence mutable. The real listing runs first, so names may be
  // filled even by the call that reports EIO; with n = 2 the first call passes its result through
  // and the second fails.
  return [n, calls = 0](const std::filesystem::path& dir, std::vector<std::string>& names) mutable {
    const int e = platform::ReadFolderNames(dir, names);
    return ++calls == n ? EIO : e;
  };
}

// A folder whose listing fails is never taken for one without the data files: the start
// stops with a message, and nothing is created beside the real files.
TEST(ClaimDataFiles, AFolderThatCannotBeListedRefusesTheStart) {
  // A claim lists the folder more than once, and a failure must refuse the start at the first
  // listing as well as at the second.
  for (int failing : {1, 2}) {
    testing_support::TempDir dir;
    dir.writeFile("Breloinf.400", "");
    const auto claim = shell::ClaimDataFiles(dir.path(), FailingListing(failing));
    ASSERT_NE(Refusal(claim), nullptr) << failing;
    EXPECT_EQ(*Refusal(claim), "BRELO 4 cannot start: the folder " + dir.path().string() +
                                   " could not be read (Input/output error), so its data files "
                                   "cannot be found.");
    // The lock file tells the two failures apart: the first listing comes before the lock is
    // taken, the second after it, so BRELO4.LCK is there only when failing is 2.
    EXPECT_EQ(fs::exists(dir.path() / "BRELO4.LCK"), failing == 2);
  }
}

TEST(ClaimDataFiles, AFolderThatCannotBeListedKeepsWhatAnInterruptedChangeStaged) {
  testing_support::TempDir dir;
  dir.writeFile(".BRELOARC.400.xfer", "staged");
  // The failure has to be reported instead of passing for a folder with nothing to finish, and the
  // staged file must keep its bytes for a later start.
  const auto recovery = shell::FinishDataFilesChange(dir.path(), FailingListing(1));
  ASSERT_FALSE(recovery);
  EXPECT_NE(recovery.message().find("could not be read (Input/output error)"), std::string::npos)
      << recovery.message();
  EXPECT_EQ(dir.readFile(".BRELOARC.400.xfer"), "staged");
}

TEST(DataFiles, AFolderThatCannotBeListedEndsTheStartAndCreatesNothing) {
  ShellFixture f;
  f.installDistribution();
  f.dir.writeFile("Breloinf.400", Bytes(Child("Real")));
  try {
    shell::RunProgram(f.state, FailingListing(1));
    // FAIL returns from the test, so the checks below run only when the start has thrown.
    FAIL() << "the start went on";
  } catch (const platform::RunError& e) {
    EXPECT_EQ(e.message(), "Runtime error 5 at searching the data folder.");
  }
  // The real file is spelt Breloinf.400, so a start that took the folder for an empty one would
  // leave a BRELOINF.400 beside it. The check relies on a file system that tells upper and lower
  // case apart.
  for (const char* created : {"BRELOINF.400", "MYINFO.400", "BRELONOT.400", "MyInfo.400"})
    EXPECT_FALSE(fs::exists(f.dir.path() / created)) << created;
  EXPECT_EQ(f.dir.readFile("Breloinf.400"), Bytes(Child("Real")));
}

TEST(ClaimDataFiles, TwoSpellingsOfOneDataFileRefuseTheStartNamingBoth) {
  const std::pair<const char*, const char*> cases[] = {{"BRELOINF.400", "Breloinf.400"},
                                                       {"CurrPrnt.400", "currprnt.400"},
                                                       {"BRELOMNU.400", "brelomnu.400"}};
  for (const auto& [one, other] : cases) {
    testing_support::TempDir dir;
    dir.writeFile(one, "");
    dir.writeFile(other, "");
    const auto claim = shell::ClaimDataFiles(dir.path());
    ASSERT_NE(Refusal(claim), nullptr) << one;
    for (const char* name : {one, other})
      EXPECT_NE(Refusal(claim)->find(std::string("\"") + name + "\""), std::string::npos)
          << *Refusal(claim);
    // No lock file may appear, because the two spellings are found before the lock is taken.
    EXPECT_FALSE(fs::exists(dir.path() / "BRELO4.LCK")) << one;
  }
}

TEST(ClaimDataFiles, CopiesBesideTheRealFileAreNoSecondSpelling) {
  testing_support::TempDir dir;
  // Only a name equal to the data file's in all but case is a second spelling; these three copies
  // carry extra characters.
  for (const char* name :
       {"Breloinf.400", "Breloinf (copy).400", "Breloinf-old.400", "BRELOINF.400.bak"})
    dir.writeFile(name, "");
  EXPECT_EQ(Refusal(shell::ClaimDataFiles(dir.path())), nullptr);
}

TEST(ClaimDataFiles, TheFolderALinkedDataFileLiesInIsLockedToo) {
  testing_support::TempDir shared, first, second;
  shared.writeFile("child.dat", "");
  fs::create_symlink(shared.path() / "child.dat", first.path() / "Breloinf.400");
  fs::create_symlink(shared.path() / "child.dat", second.path() / "BRELOINF.400");
  {
    const auto held = shell::ClaimDataFiles(first.path());
    ASSERT_EQ(Refusal(held), nullptr);
    // One lock is for the folder claimed and one for the folder the link leads to.
    EXPECT_EQ(held->size(), 2u);

    // Nothing holds the second folder itself; the refusal comes from the shared folder, which the
    // first claim has locked through its own link.
    const auto other = shell::ClaimDataFiles(second.path());
    ASSERT_NE(Refusal(other), nullptr);
    // The message names the resolved target, so the expected path is made canonical in case the
    // temporary folder is itself reached through a link.
    EXPECT_NE(Refusal(other)->find("BRELOINF.400 is a link to " +
                                   (fs::canonical(shared.path()) / "child.dat").string()),
              std::string::npos)
        << *Refusal(other);
    EXPECT_NE(Refusal(other)->find("already running"), std::string::npos) << *Refusal(other);
    EXPECT_NE(Refusal(shell::ClaimDataFiles(shared.path())), nullptr);
  }
  // Leaving the scope gave up both locks, so the same claim now succeeds.
  EXPECT_EQ(Refusal(shell::ClaimDataFiles(second.path())), nullptr);
}

TEST(ClaimDataFiles, ALinkWithinTheFolderTakesItsOneLock) {
  testing_support::TempDir dir;
  dir.writeFile("child.dat", "");
  // A relative target is resolved from the link's own folder, which is the one already being
  // locked, so the count below is 1 and not the 2 of a link leading elsewhere.
  fs::create_symlink("child.dat", dir.path() / "BRELOINF.400");
  const auto held = shell::ClaimDataFiles(dir.path());
  ASSERT_EQ(Refusal(held), nullptr);
  EXPECT_EQ(held->size(), 1u);
}

TEST(ClaimDataFiles, TheLeftoverOfAKilledSaveGoesOnceTheLockIsHeld) {
  testing_support::TempDir dir;
  const std::string halfSaved(3 * records::kChildRecordSize, 'x');
  dir.writeFile("BRELOINF.400", "");
  dir.writeFile(".BRELOINF.400.new", halfSaved);
  dir.writeFile(".MYINFO.400.new", "x");
  dir.writeFile(".BRELOINF.400.old", "not ours");
  {
    // Another copy is played by a lock taken directly. While it is held, a .new file may be a save
    // still under way, so the refused claim must leave it alone.
    const auto running =
        platform::InstanceLock::Acquire(dir.path(), "BRELO 4", records::kFolderPrograms.anyHolder);
    EXPECT_NE(Refusal(shell::ClaimDataFiles(dir.path())), nullptr);
    EXPECT_EQ(dir.readFile(".BRELOINF.400.new"), halfSaved) << "removed under another copy";
  }
  EXPECT_EQ(Refusal(shell::ClaimDataFiles(dir.path())), nullptr);
  EXPECT_FALSE(fs::exists(dir.path() / ".BRELOINF.400.new"));
  EXPECT_FALSE(fs::exists(dir.path() / ".MYINFO.400.new"));
  // The clearing goes by exact leftover names: a hidden file with another ending stays.
  EXPECT_EQ(dir.readFile(".BRELOINF.400.old"), "not ours");
}

// A save through a link that was killed leaves its new file beside the link's target, in
// the other folder: the claim removes it there as it does in the data folder.
TEST(ClaimDataFiles, TheLeftoverOfAKilledSaveBesideALinksTargetGoesToo) {
  testing_support::TempDir dir;
  testing_support::TempDir shared;
  shared.writeFile("child.dat", "records");
  shared.writeFile("history.dat", "payments");
  fs::create_symlink(shared.path() / "child.dat", dir.path() / "BRELOINF.400");
  fs::create_symlink(shared.path() / "history.dat", dir.path() / "BRELOPAY.400");
  // These leftovers are named after the link's target, child.dat, and not after BRELOINF.400, so
  // the claim has to follow each link to find them.
  shared.writeFile(".child.dat.new", "half a save");
  shared.writeFile(".child.dat.xferlink", "half a save");
  shared.writeFile(".history.dat.xferlink", "half a save");

  ASSERT_EQ(Refusal(shell::ClaimDataFiles(dir.path())), nullptr);
  for (const char* leftover : {".child.dat.new", ".child.dat.xferlink", ".history.dat.xferlink"})
    EXPECT_FALSE(fs::exists(shared.path() / leftover)) << leftover;
  EXPECT_EQ(shared.readFile("child.dat"), "records");
  EXPECT_EQ(shared.readFile("history.dat"), "payments");
}

TEST(DataFiles, TheRealChildFileIsLoadedAndSavedNotTheCopyBesideIt) {
  ShellFixture f;
  f.installDistribution();
  f.dir.writeFile("Breloinf (copy).400", Bytes(Child("Copy")));
  f.dir.writeFile("BRELOINF.400.bak", Bytes(Child("Backup")));
  f.dir.writeFile("Breloinf.400", Bytes(Child("Real")));
  // No keys are scripted, so the start runs until the menu asks for one and the backend throws.
  EXPECT_THROW(shell::RunProgram(f.state), kit::ScriptEnded);  // waiting in the menu
  f.readChildren();
  ASSERT_EQ(f.state.roster.count(), 1u);
  EXPECT_EQ(f.state.roster.at(1), Child("Real"));

  f.state.currentChild = Child("Added");
  f.state.keeper->storeAdded(f.state);
  // The new record comes first because the file is saved in name order and "Added" sorts before
  // "Real".
  EXPECT_EQ(f.dir.readFile("Breloinf.400"), Bytes(Child("Added")) + Bytes(Child("Real")));
  EXPECT_EQ(f.dir.readFile("Breloinf (copy).400"), Bytes(Child("Copy")));
  EXPECT_EQ(f.dir.readFile("BRELOINF.400.bak"), Bytes(Child("Backup")));
  // The save must reuse the spelling found in the folder; a new upper-case file would be the
  // second spelling that refuses the next start.
  EXPECT_FALSE(fs::exists(f.dir.path() / "BRELOINF.400"));
}

TEST(DataFiles, ALinkedChildFileIsSavedWhereItPoints) {
  ShellFixture f;
  testing_support::TempDir shared;
  shared.writeFile("children.dat", Bytes(Child("Ann")));
  fs::create_symlink(shared.path() / "children.dat", f.dir.path() / "BRELOINF.400");
  f.readChildren();
  f.state.currentChild = Child("Bob");
  f.state.keeper->storeAdded(f.state);
  EXPECT_EQ(shared.readFile("children.dat"), Bytes(Child("Ann")) + Bytes(Child("Bob")));
  // Putting the new file in place under the link's own name would turn the link into a plain file
  // and leave the shared one without Bob.
  EXPECT_TRUE(fs::is_symlink(f.dir.path() / "BRELOINF.400"));
  EXPECT_EQ(f.backend.bells(), 0);
}

TEST(DataFiles, AReadOnlyChildFileRefusesTheSaveWithTheFailureBox) {
  ShellFixture f;
  const std::string old = Bytes(Child("Ann"));
  f.dir.writeFile("BRELOINF.400", old);
  ::chmod((f.dir.path() / "BRELOINF.400").c_str(), 0400);
  f.readChildren();
  f.state.currentChild = Child("Bob");
  // The key is queued before the save because the failure box waits for one.
  f.backend.push(kit::key::Enter);
  f.state.keeper->storeAdded(f.state);
  // POSIX lets a rename replace a file whatever that file's own mode, so unchanged bytes show that
  // the save heeds the mode, and the next check that it did not alter it.
  EXPECT_EQ(f.dir.readFile("BRELOINF.400"), old);
  EXPECT_EQ(fs::status(f.dir.path() / "BRELOINF.400").permissions(), fs::perms::owner_read);
  EXPECT_EQ(f.backend.bells(), 1);
  const std::string shown = f.backend.shown().textDump();
  EXPECT_NE(shown.find("could not be saved"), std::string::npos) << shown;
  EXPECT_NE(shown.find("read-only"), std::string::npos) << shown;
}

}  // namespace
