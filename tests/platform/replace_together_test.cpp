#include "platform/replace_together.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/folder_claim.h"
#include "platform/system_calls.h"
#include "tests/support/folder_programs.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testing_support::kTestPrograms;

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// Names in the folder, sorted, so that leftovers show up in a comparison.
std::vector<std::string> Listing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The data files of the folders of these tests.
constexpr const char* kDataFiles[] = {"CHILD.400", "ARCHIVE.400", "HISTORY.400"};
// Those a change of theirs may remove.
constexpr const char* kRemovable[] = {"ARCHIVE.400", "HISTORY.400"};

Outcome<Recovery> Finish(const std::filesystem::path& dir) {
  return FinishInterruptedChange(dir, kDataFiles, kRemovable, kTestPrograms.staged);
}

// Renames like the system until the n-th (1-based), which fails as a crash would stop it.
ChangeSteps FailingRename(int n) {
  auto calls = std::make_shared<int>(0);
  ChangeSteps steps = SystemSteps();
  return {[calls, n, real = steps.rename](const std::filesystem::path& from,
                                          const std::filesystem::path& to) {
    return ++*calls == n ? EIO : real(from, to);
  }};
}

class ReplaceTogetherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.writeFile("CHILD.400", "old child");
    dir.writeFile("ARCHIVE.400", "old archive");
  }
  std::vector<FileChange> both() const {
    return {{dir.path() / "CHILD.400", Bytes("new child")},
            {dir.path() / "ARCHIVE.400", Bytes("new archive")}};
  }
  void expectOld() const {
    EXPECT_EQ(dir.readFile("CHILD.400"), "old child");
    EXPECT_EQ(dir.readFile("ARCHIVE.400"), "old archive");
  }
  void expectNew() const {
    EXPECT_EQ(dir.readFile("CHILD.400"), "new child");
    EXPECT_EQ(dir.readFile("ARCHIVE.400"), "new archive");
  }
  testing_support::TempDir dir;
};

TEST_F(ReplaceTogetherTest, ReplacesEveryFileOwnerOnlyAndLeavesNothingBehind) {
  ::chmod((dir.path() / "CHILD.400").c_str(), 0644);
  const ChangeOutcome outcome = ReplaceTogether(dir.path(), both(), kTestPrograms);
  EXPECT_EQ(outcome.state, ChangeOutcome::Done) << outcome.problem;
  expectNew();
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"ARCHIVE.400", "CHILD.400"}));
  struct stat info {};
  ASSERT_EQ(::stat((dir.path() / "CHILD.400").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ReplaceTogetherTest, ACrashAtEitherRenameIsFinishedAtTheNextStart) {
  for (int failing : {1, 2}) {
    SetUp();
    const ChangeOutcome outcome =
        ReplaceTogether(dir.path(), both(), kTestPrograms, FailingRename(failing));
    EXPECT_EQ(outcome.state, ChangeOutcome::Pending) << failing;
    EXPECT_NE(outcome.problem.find("next start"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / kJournalFileName));
    // Between the renames each file is either old or new, and the journal knows which.
    EXPECT_EQ(dir.readFile("CHILD.400"), failing == 1 ? "old child" : "new child");
    EXPECT_EQ(dir.readFile("ARCHIVE.400"), "old archive");

    const Outcome<Recovery> recovery = Finish(dir.path());
    ASSERT_TRUE(recovery) << recovery.message();
    EXPECT_EQ(*recovery, Recovery::Finished);
    expectNew();
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"ARCHIVE.400", "CHILD.400"}));
    // A second start finds nothing left to do.
    EXPECT_EQ(*Finish(dir.path()), Recovery::NothingToFinish);
    expectNew();
  }
}

TEST_F(ReplaceTogetherTest, ACrashBeforeTheJournalLeavesTheOldFilesAndItsLeftoversGo) {
  // What a crash while the new files were written leaves: staged files, no journal.
  dir.writeFile(".CHILD.400.xfer", "new child");
  dir.writeFile(".BRELO4.JNL.xfer", "BRELO4 change\n");
  dir.writeFile(".BRELOINF.400.new", "a save of brelo4's own");
  const Outcome<Recovery> recovery = Finish(dir.path());
  ASSERT_TRUE(recovery);
  EXPECT_EQ(*recovery, Recovery::NothingToFinish);
  expectOld();
  EXPECT_EQ(Listing(dir.path()),
            (std::vector<std::string>{".BRELOINF.400.new", "ARCHIVE.400", "CHILD.400"}));
}

TEST_F(ReplaceTogetherTest, AFileThatCannotBeWrittenChangesNothing) {
  std::filesystem::create_directory(dir.path() / ".ARCHIVE.400.xfer");
  const ChangeOutcome outcome = ReplaceTogether(dir.path(), both(), kTestPrograms);
  EXPECT_EQ(outcome.state, ChangeOutcome::Unchanged);
  EXPECT_NE(outcome.problem.find("ARCHIVE.400 could not be written"), std::string::npos);
  expectOld();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / ".CHILD.400.xfer"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / kJournalFileName));
}

// A look for a staged file that fails (an I/O error, no permission on the way) is never taken
// for "renamed already": the change stops with its journal kept, in the change and in its
// recovery alike, and the next start finishes it.
TEST_F(ReplaceTogetherTest, AFailedLookForAStagedFileKeepsTheJournal) {
  for (const int error : {EIO, EACCES, ENOMEM}) {
    SetUp();
    sys::Fault fault = sys::Fault::Failing(1, error, sys::Call::Access);
    ChangeOutcome outcome;
    {
      const sys::SystemFault armed(fault);
      outcome = ReplaceTogether(dir.path(), both(), kTestPrograms);
    }
    ASSERT_TRUE(fault.failed) << error;
    EXPECT_EQ(outcome.state, ChangeOutcome::Pending) << error;
    EXPECT_NE(outcome.problem.find(std::strerror(error)), std::string::npos) << outcome.problem;
    expectOld();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / kJournalFileName));

    sys::Fault again = sys::Fault::Failing(1, error, sys::Call::Access);
    {
      const sys::SystemFault armed(again);
      const Outcome<Recovery> recovery = Finish(dir.path());
      EXPECT_FALSE(recovery) << error;
    }
    expectOld();
    ASSERT_TRUE(std::filesystem::exists(dir.path() / kJournalFileName));
    EXPECT_EQ(*Finish(dir.path()), Recovery::Finished);
    expectNew();
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"ARCHIVE.400", "CHILD.400"}));
  }
}

TEST_F(ReplaceTogetherTest, OneFileWhoseRenameFailsStaysAsItWas) {
  const std::vector<FileChange> one = {{dir.path() / "CHILD.400", Bytes("new child")}};
  const ChangeOutcome outcome = ReplaceTogether(dir.path(), one, kTestPrograms, FailingRename(1));
  EXPECT_EQ(outcome.state, ChangeOutcome::Unchanged);
  expectOld();
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"ARCHIVE.400", "CHILD.400"}));
}

// A file written a piece at a time is whole and in order, or, when a piece cannot be
// written, nothing changes and nothing is left behind.
TEST_F(ReplaceTogetherTest, AFileWrittenInPiecesIsWholeOrNotThereAtAll) {
  const auto pieces = [](int failAt) {
    return [failAt](const PieceSink& put) {
      int n = 0;
      for (const std::string_view piece : {"new ", "chi", "ld"}) {
        if (++n == failAt) return ENOSPC;
        if (const int e = put(Bytes(piece))) return e;
      }
      return 0;
    };
  };
  for (const int failAt : {0, 1, 3}) {
    std::vector<FileChange> changes = both();
    changes[0].contents = Bytes("ignored");
    changes[0].pieces = pieces(failAt);
    const ChangeOutcome outcome = ReplaceTogether(dir.path(), changes, kTestPrograms);
    if (failAt == 0) {
      EXPECT_EQ(outcome.state, ChangeOutcome::Done) << outcome.problem;
      expectNew();
    } else {
      EXPECT_EQ(outcome.state, ChangeOutcome::Unchanged) << failAt;
      EXPECT_NE(outcome.problem.find(std::strerror(ENOSPC)), std::string::npos) << outcome.problem;
      expectOld();
    }
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"ARCHIVE.400", "CHILD.400"}));
    dir.writeFile("CHILD.400", "old child");
    dir.writeFile("ARCHIVE.400", "old archive");
  }
}

TEST_F(ReplaceTogetherTest, CreatesMissingFilesAndRemovesOnesWithoutContents) {
  const std::vector<FileChange> changes = {{dir.path() / "HISTORY.400", Bytes("history")},
                                           {dir.path() / "ARCHIVE.400", std::nullopt}};
  const ChangeOutcome outcome =
      ReplaceTogether(dir.path(), changes, kTestPrograms, FailingRename(1));
  ASSERT_EQ(outcome.state, ChangeOutcome::Pending);
  EXPECT_EQ(*Finish(dir.path()), Recovery::Finished);
  EXPECT_EQ(dir.readFile("HISTORY.400"), "history");
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"CHILD.400", "HISTORY.400"}));
}

TEST_F(ReplaceTogetherTest, ADamagedJournalStopsTheStartAndTouchesNothing) {
  for (const char* journal : {"BRELO4 change\nreplace\t.CHILD.400.xfer\tCHILD.400\n",
                              "BRELO4 change\nreplace\t../x\tCHILD.400\nend\n", "rubbish"}) {
    dir.writeFile(kJournalFileName, journal);
    dir.writeFile(".CHILD.400.xfer", "new child");
    const Outcome<Recovery> recovery = Finish(dir.path());
    ASSERT_FALSE(recovery) << journal;
    EXPECT_NE(recovery.message().find("damaged"), std::string::npos);
    expectOld();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / ".CHILD.400.xfer"));
  }
}

// A journal that is there but cannot be read is no missing journal: taking it for one
// would remove the staged files of a change that is decided and half done.
TEST_F(ReplaceTogetherTest, AJournalThatCannotBeReadStopsTheStartAndKeepsTheChange) {
  testing_support::TempDir elsewhere;
  const struct {
    const char* kind;
    void (*put)(const std::filesystem::path& journal, const std::filesystem::path& copy);
    const char* reason;
  } cases[] = {
      {"link",
       [](const auto& journal, const auto& copy) {
         std::filesystem::create_symlink(copy, journal);
       },
       "it is a symbolic link, not the file itself"},
      {"folder",
       [](const auto& journal, const auto&) { std::filesystem::create_directory(journal); },
       "it is not a plain file"},
      {"pipe", [](const auto& journal, const auto&) { ::mkfifo(journal.c_str(), 0600); },
       "it is not a plain file"},
  };
  for (const auto& c : cases) {
    SetUp();
    ASSERT_EQ(ReplaceTogether(dir.path(), both(), kTestPrograms, FailingRename(2)).state,
              ChangeOutcome::Pending);
    const std::filesystem::path journal = dir.path() / kJournalFileName;
    elsewhere.writeFile("journal", dir.readFile(kJournalFileName));
    std::filesystem::remove(journal);
    c.put(journal, elsewhere.path() / "journal");

    const Outcome<Recovery> recovery = Finish(dir.path());
    ASSERT_FALSE(recovery) << c.kind;
    EXPECT_NE(recovery.message().find("cannot be read (" + std::string(c.reason) + ")"),
              std::string::npos)
        << recovery.message();
    EXPECT_EQ(dir.readFile(".ARCHIVE.400.xfer"), "new archive") << c.kind;

    // Put back as the file it was, the journal finishes the change.
    std::filesystem::remove(journal);
    dir.writeFile(kJournalFileName, elsewhere.readFile("journal"));
    ASSERT_TRUE(Finish(dir.path())) << c.kind;
    expectNew();
  }
}

// A hand-made journal may not rename or remove any file but the folder's own data files,
// and only with their own staged files.
TEST_F(ReplaceTogetherTest, AJournalMayChangeOnlyTheFoldersOwnDataFiles) {
  testing_support::TempDir elsewhere;
  const std::string other = (std::filesystem::canonical(elsewhere.path()) / "other").string();
  const std::string otherStaged =
      (std::filesystem::canonical(elsewhere.path()) / ".other.xferlink").string();
  for (const std::string& journal :
       {"BRELO4 change\nreplace\t" + otherStaged + "\t" + other + "\nend\n",
        std::string("BRELO4 change\nreplace\t.notes.txt.xfer\tnotes.txt\nend\n"),
        std::string("BRELO4 change\nremove\tnotes.txt\nend\n"),
        std::string("BRELO4 change\nreplace\t.ARCHIVE.400.xfer\tCHILD.400\nend\n"),
        std::string("BRELO4 change\nremove\tCHILD.400\nend\n"),
        std::string(
            "BRELO4 change\nreplace\t.ARCHIVE.400.xfer\tARCHIVE.400\nremove\tchild.400\nend\n"),
        std::string("BRELO4 change\nremove\tCHILD.400\nreplace\t.ARCHIVE.400.xfer\tARCHIVE.400\n"
                    "replace\t.HISTORY.400.xfer\tHISTORY.400\nend\n")}) {
    elsewhere.writeFile("other", "not ours");
    elsewhere.writeFile(".other.xferlink", "planted");
    dir.writeFile("notes.txt", "not ours");
    dir.writeFile(".notes.txt.xfer", "planted");
    dir.writeFile(".ARCHIVE.400.xfer", "planted");
    dir.writeFile(kJournalFileName, journal);
    const Outcome<Recovery> recovery = Finish(dir.path());
    ASSERT_FALSE(recovery) << journal;
    EXPECT_NE(recovery.message().find("damaged"), std::string::npos) << recovery.message();
    if (journal.find("remove\tCHILD") != std::string::npos) {
      EXPECT_NE(recovery.message().find("would remove CHILD.400, which no change takes away"),
                std::string::npos)
          << recovery.message();
    }
    EXPECT_EQ(elsewhere.readFile("other"), "not ours") << journal;
    EXPECT_EQ(dir.readFile("notes.txt"), "not ours") << journal;
    expectOld();
  }
}

// The child and archive files of the folder are links into another folder, as when two
// folders share them.
class LinkedFilesTest : public ReplaceTogetherTest {
 protected:
  void SetUp() override {
    shared.writeFile("child.dat", "old child");
    shared.writeFile("archive.dat", "old archive");
    std::filesystem::create_symlink(shared.path() / "child.dat", dir.path() / "CHILD.400");
    std::filesystem::create_symlink(shared.path() / "archive.dat", dir.path() / "ARCHIVE.400");
  }
  void expectLinks() const {
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "CHILD.400"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "ARCHIVE.400"));
    EXPECT_EQ(Listing(shared.path()), (std::vector<std::string>{"archive.dat", "child.dat"}));
  }
  testing_support::TempDir shared;
};

TEST_F(LinkedFilesTest, TheFilesTheLinksPointToAreReplacedAndTheLinksStay) {
  const ChangeOutcome outcome = ReplaceTogether(dir.path(), both(), kTestPrograms);
  ASSERT_EQ(outcome.state, ChangeOutcome::Done) << outcome.problem;
  EXPECT_EQ(shared.readFile("child.dat"), "new child");
  EXPECT_EQ(shared.readFile("archive.dat"), "new archive");
  expectLinks();
}

TEST_F(LinkedFilesTest, ACrashAtEitherRenameIsFinishedAtTheNextStart) {
  for (int failing : {1, 2}) {
    shared.writeFile("child.dat", "old child");
    shared.writeFile("archive.dat", "old archive");
    ASSERT_EQ(ReplaceTogether(dir.path(), both(), kTestPrograms, FailingRename(failing)).state,
              ChangeOutcome::Pending);
    // The journal names the files the links point to, not the links.
    const std::string journal = dir.readFile(kJournalFileName);
    EXPECT_NE(journal.find((std::filesystem::canonical(shared.path()) / "archive.dat").string()),
              std::string::npos)
        << journal;
    EXPECT_EQ(shared.readFile("archive.dat"), "old archive");
    // The folder the files lie in, started first, leaves the change to its own folder.
    EXPECT_EQ(*Finish(shared.path()), Recovery::NothingToFinish);
    EXPECT_EQ(*Finish(dir.path()), Recovery::Finished);
    expectNew();
    expectLinks();
  }
}

// A link whose look fails is never taken for a plain file, which the change would put in
// the link's place.
TEST_F(LinkedFilesTest, ALinkThatCannotBeLookedAtChangesNothing) {
  for (const int nth : {1, 2}) {
    sys::Fault fault = sys::Fault::Failing(nth, EIO, sys::Call::Stat);
    ChangeOutcome outcome;
    {
      const sys::SystemFault armed(fault);
      outcome = ReplaceTogether(dir.path(), both(), kTestPrograms);
    }
    EXPECT_EQ(outcome.state, ChangeOutcome::Unchanged) << nth;
    EXPECT_NE(outcome.problem.find("cannot be looked at (Input/output error)"), std::string::npos)
        << outcome.problem;
    expectLinks();
    expectOld();
  }
}

TEST_F(LinkedFilesTest, ALinkToNothingChangesNothing) {
  std::filesystem::remove(shared.path() / "archive.dat");
  const ChangeOutcome outcome = ReplaceTogether(dir.path(), both(), kTestPrograms);
  EXPECT_EQ(outcome.state, ChangeOutcome::Unchanged);
  EXPECT_NE(outcome.problem.find("ARCHIVE.400 is a link to"), std::string::npos);
  EXPECT_NE(outcome.problem.find("which does not exist"), std::string::npos);
  EXPECT_EQ(shared.readFile("child.dat"), "old child");
  EXPECT_EQ(Listing(shared.path()), (std::vector<std::string>{"child.dat"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / kJournalFileName));
}

TEST_F(LinkedFilesTest, AFileToBeRemovedIsEmptiedWhereTheLinkPoints) {
  const std::vector<FileChange> removal = {{dir.path() / "CHILD.400", Bytes("new child")},
                                           {dir.path() / "ARCHIVE.400", std::nullopt}};
  ASSERT_EQ(ReplaceTogether(dir.path(), removal, kTestPrograms).state, ChangeOutcome::Done);
  EXPECT_EQ(shared.readFile("archive.dat"), "");
  expectLinks();
}

// While a change that reaches through links into the shared folder is pending, no program
// may work with that folder or with another folder that links into it: the change's own
// folder would later rename its staged files over that work.
TEST_F(LinkedFilesTest, AnInterruptedChangeBlocksEveryFolderThatSharesItsFiles) {
  testing_support::TempDir third;
  std::filesystem::create_symlink(shared.path() / "child.dat", third.path() / "CHILD.400");
  ASSERT_EQ(ReplaceTogether(dir.path(), both(), kTestPrograms, FailingRename(2)).state,
            ChangeOutcome::Pending);
  const Claimant claimant{"test", "cannot start", kDataFiles, kDataFiles, kTestPrograms};
  const std::string begun =
      "part of a change begun in " + std::filesystem::canonical(dir.path()).string();
  for (const auto* folder : {&shared, &third}) {
    const auto claim = ClaimDataFolder(folder->path(), claimant);
    ASSERT_FALSE(claim) << folder->path();
    EXPECT_NE(claim.message().find(begun), std::string::npos) << claim.message();
  }
  const std::optional<std::string> underWay = ChangeUnderWay(shared.path());
  ASSERT_TRUE(underWay);
  EXPECT_NE(underWay->find(std::filesystem::canonical(dir.path()).string()), std::string::npos);
  EXPECT_EQ(shared.readFile("archive.dat"), "old archive");

  {
    const auto claim = ClaimDataFolder(dir.path(), claimant);
    ASSERT_TRUE(claim) << claim.message();
    EXPECT_EQ(*Finish(dir.path()), Recovery::Finished);
  }
  expectNew();
  EXPECT_FALSE(std::filesystem::exists(shared.path() / kChangeMarkFileName));
  EXPECT_FALSE(ChangeUnderWay(shared.path()));
  EXPECT_TRUE(ClaimDataFolder(shared.path(), claimant));
  EXPECT_TRUE(ClaimDataFolder(third.path(), claimant));
}

// A change through links killed before its journal leaves its new files beside the links'
// targets, where the recovery of that folder does not look: the claim of the folder whose
// change it was removes them, as the recovery removes those staged in the folder itself.
// While the change's journal waits, they are its new contents and stay.
TEST_F(LinkedFilesTest, TheClaimRemovesWhatAnUndecidedChangeStagedBesideTheLinksTargets) {
  const Claimant claimant{"test", "cannot start", kDataFiles, kDataFiles, kTestPrograms};
  shared.writeFile(".child.dat.xferlink", "half a change");
  shared.writeFile(".archive.dat.xferlink", "half a change");
  shared.writeFile(".other.dat.xferlink", "not of a link of this folder");
  ASSERT_TRUE(ClaimDataFolder(shared.path(), claimant));
  EXPECT_TRUE(std::filesystem::exists(shared.path() / ".child.dat.xferlink"));

  ASSERT_TRUE(ClaimDataFolder(dir.path(), claimant));
  EXPECT_EQ(Listing(shared.path()),
            (std::vector<std::string>{".other.dat.xferlink", kProgramLockName, "archive.dat",
                                      "child.dat"}));

  shared.writeFile(".child.dat.xferlink", "new child");
  shared.writeFile(".archive.dat.xferlink", "new archive");
  dir.writeFile(kJournalFileName,
                "BRELO4 change\nreplace\t" +
                    (std::filesystem::canonical(shared.path()) / ".child.dat.xferlink").string() +
                    "\t" + (std::filesystem::canonical(shared.path()) / "child.dat").string() +
                    "\nend\n");
  ASSERT_TRUE(ClaimDataFolder(dir.path(), claimant));
  EXPECT_EQ(shared.readFile(".child.dat.xferlink"), "new child");
  EXPECT_EQ(shared.readFile(".archive.dat.xferlink"), "new archive");
}

// A mark whose journal is gone belongs to a change that never reached its journal, or that
// was over before the mark could go: it holds nothing back, and the next claim removes it.
TEST_F(LinkedFilesTest, AMarkWithoutItsJournalIsRemovedAtTheNextClaim) {
  ASSERT_EQ(ReplaceTogether(dir.path(), both(), kTestPrograms, FailingRename(1)).state,
            ChangeOutcome::Pending);
  std::filesystem::remove(dir.path() / kJournalFileName);
  ASSERT_TRUE(std::filesystem::exists(shared.path() / kChangeMarkFileName));
  EXPECT_FALSE(ChangeUnderWay(shared.path()));
  const Claimant claimant{"test", "cannot start", kDataFiles, kDataFiles, kTestPrograms};
  EXPECT_TRUE(ClaimDataFolder(shared.path(), claimant));
  EXPECT_FALSE(std::filesystem::exists(shared.path() / kChangeMarkFileName));
  EXPECT_EQ(shared.readFile("child.dat"), "old child");
}

// A mark that cannot be read as one may still stand for a change under way elsewhere: no
// claim goes past it, not even of a folder that links into its folder, and it stays.
TEST_F(LinkedFilesTest, ADamagedMarkStopsEveryClaimAndStays) {
  shared.writeFile(kChangeMarkFileName, "rubbish");
  const Claimant claimant{"test", "cannot start", kDataFiles, kDataFiles, kTestPrograms};
  for (const auto* folder : {&shared, &dir}) {
    const auto claim = ClaimDataFolder(folder->path(), claimant);
    ASSERT_FALSE(claim) << folder->path();
    EXPECT_NE(claim.message().find(kChangeMarkFileName + std::string(" is damaged")),
              std::string::npos)
        << claim.message();
  }
  const std::optional<std::string> underWay = ChangeUnderWay(shared.path());
  ASSERT_TRUE(underWay);
  EXPECT_NE(underWay->find("begun in another folder"), std::string::npos) << *underWay;
  EXPECT_EQ(shared.readFile(kChangeMarkFileName), "rubbish");
}

TEST_F(ReplaceTogetherTest, AJournalMayNameOnlyAStagedFileBesideItsTarget) {
  for (const char* journal :
       {"BRELO4 change\nreplace\t/tmp/.x.xferlink\t/etc/y\nend\n",
        "BRELO4 change\nreplace\t/tmp/.y.xfer\t/tmp/y\nend\n",
        "BRELO4 change\nreplace\t/tmp/a/../.y.xferlink\t/tmp/a/../y\nend\n"}) {
    dir.writeFile(kJournalFileName, journal);
    const Outcome<Recovery> recovery = Finish(dir.path());
    ASSERT_FALSE(recovery) << journal;
    EXPECT_NE(recovery.message().find("damaged"), std::string::npos);
  }
}

// A step besides the files is kept in the journal, word for word whatever bytes it holds, and
// taken after the renames: when it fails the change waits, and finishing the journal takes
// it again before the journal goes. A journal whose step no runner takes stops the start.
TEST_F(ReplaceTogetherTest, AStepBesidesTheFilesIsTakenWhenTheJournalIsFinished) {
  const AlsoStep step{"rename-visits", {"AMY", "", std::string("A\tB\nC\xFF\0", 7)}};
  std::vector<AlsoStep> taken;
  const AlsoRunner failing = [&](const AlsoStep& s) -> Outcome<> {
    taken.push_back(s);
    return Failure{"the visits could not be renamed"};
  };
  const ChangeOutcome outcome =
      ReplaceTogether(dir.path(), both(), kTestPrograms, SystemSteps(), {{step}, failing});
  EXPECT_EQ(outcome.state, ChangeOutcome::Pending);
  EXPECT_NE(outcome.problem.find("the visits could not be renamed"), std::string::npos);
  expectNew();

  EXPECT_FALSE(Finish(dir.path())) << "no runner takes the step";
  const auto stillFailing = FinishInterruptedChange(dir.path(), kDataFiles, kRemovable,
                                                    kTestPrograms.staged, ReadFolderNames, failing);
  ASSERT_FALSE(stillFailing);
  EXPECT_NE(stillFailing.message().find("the visits could not be renamed"), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / kJournalFileName));

  const auto finished =
      FinishInterruptedChange(dir.path(), kDataFiles, kRemovable, kTestPrograms.staged,
                              ReadFolderNames, [&](const AlsoStep& s) -> Outcome<> {
                                taken.push_back(s);
                                return {};
                              });
  ASSERT_TRUE(finished) << finished.message();
  EXPECT_EQ(*finished, Recovery::Finished);
  ASSERT_EQ(taken.size(), 3u);
  for (const AlsoStep& s : taken) {
    EXPECT_EQ(s.kind, step.kind);
    EXPECT_EQ(s.words, step.words);
  }
  expectNew();
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"ARCHIVE.400", "CHILD.400"}));
}

}  // namespace
}  // namespace platform
