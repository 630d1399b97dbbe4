/*
 * Checks that a snapshot of a folder's data files holds one consistent state even when a writer
 * changes them during the reading. The fixture passes Take its own listing and pause steps, which
 * count the calls and run a test's hook, so a change lands at an exact point of an attempt without
 * threads or real waiting. Replacements made whole, stopped halfway and finished later then show
 * when the snapshot is taken again, when it reports a change still under way and when it fails.
 */
#include "platform/folder_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/replace_together.h"
#include "tests/support/folder_programs.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

constexpr const char* kDataFiles[] = {"CHILD.400", "ARCHIVE.400"};

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// A writer works on the folder while a snapshot is taken: `atListing` runs before the
// listing of that number (1-based; each attempt lists twice, before opening the files and
// after), `atPause` at each pause between attempts.
class FolderSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.writeFile("CHILD.400", "old child");
    dir.writeFile("ARCHIVE.400", "old archive");
    dir.writeFile("notes.txt", "not a data file");
  }
  // The hooks are looked up at each call, so a test may set them before or after it asks for the
  // steps. The count goes up before the hook runs, and the hook before the real listing, so
  // listing n already shows what the hook did at n.
  SnapshotSteps steps() {
    return {[this](const std::filesystem::path& folder, std::vector<std::string>& names) {
              ++listings;
              if (atListing) atListing(listings);
              return ReadFolderNames(folder, names);
            },
            [this](int) {
              ++pauses;
              if (atPause) atPause();
            }};
  }
  std::vector<FileChange> both() const {
    return {{dir.path() / "CHILD.400", Bytes("new child")},
            {dir.path() / "ARCHIVE.400", Bytes("new archive")}};
  }
  // A change of both files that stops after its first rename, as a crash would stop it.
  void beginChange() const {
    // The first rename is really carried out and the second returns EIO, which leaves one file new
    // and the other old, with the change Pending for finishChange to complete.
    int renames = 0;
    const ChangeSteps stopping{[&renames](const auto& from, const auto& to) {
      return ++renames == 2 ? EIO : SystemSteps().rename(from, to);
    }};
    ASSERT_EQ(ReplaceTogether(dir.path(), both(), testing_support::kTestPrograms, stopping).state,
              ChangeOutcome::Pending);
  }
  void finishChange() const {
    ASSERT_TRUE(FinishInterruptedChange(dir.path(), kDataFiles, kDataFiles,
                                        testing_support::kTestPrograms.staged));
  }

  static std::string Read(const FolderSnapshot& snapshot, std::string_view name) {
    const SnapshotFile* file = snapshot.file(name);
    if (file == nullptr || !file->opened.fd.ok()) return "(none)";
    std::string text;
    // Reading moves the descriptor's offset, so going back to the start lets the same snapshot be
    // read more than once.
    EXPECT_EQ(::lseek(file->opened.fd.get(), 0, SEEK_SET), 0);
    EXPECT_EQ(ReadToEnd(file->opened.fd, text), 0);
    return text;
  }
  // The names differ in case from those on disk on purpose: the lookup must find CHILD.400 as
  // "Child.400".
  static std::string Both(const FolderSnapshot& snapshot) {
    return Read(snapshot, "Child.400") + ", " + Read(snapshot, "archive.400");
  }

  testing_support::TempDir dir;
  std::function<void(int listing)> atListing;
  std::function<void()> atPause;
  int listings = 0;
  int pauses = 0;
};

// Two listings and no pause mean that a single attempt was enough. The text file is neither
// counted nor found.
TEST_F(FolderSnapshotTest, OpensEveryDataFileOfAQuietFolderOnce) {
  const Outcome<FolderSnapshot> snapshot = FolderSnapshot::Take(dir.path(), steps());
  ASSERT_TRUE(snapshot) << snapshot.message();
  EXPECT_EQ(Both(*snapshot), "old child, old archive");
  EXPECT_EQ(snapshot->files().size(), 2u);
  EXPECT_EQ(snapshot->file("notes.txt"), nullptr);
  EXPECT_FALSE(snapshot->changeUnderWay());
  EXPECT_EQ(listings, 2);
  EXPECT_EQ(pauses, 0);
}

// Whatever moment of a change of both files the reading meets, it gives both old or both
// new files, never one of each.
TEST_F(FolderSnapshotTest, AReadingThatMeetsAChangeIsTakenAgain) {
  // Each hook acts at one listing number. The count runs on over the attempts, so the second
  // attempt has listings 3 and 4 and the change is not made again.
  const struct {
    const char* moment;
    std::function<void(int)> atListing;
    bool finishAtPause;
  } cases[] = {
      {"the whole change after the files were opened",
       [this](int n) {
         if (n == 2) {
           ASSERT_EQ(ReplaceTogether(dir.path(), both(), testing_support::kTestPrograms).state,
                     ChangeOutcome::Done);
         }
       },
       false},
      {"between the renames, before the files were opened",
       [this](int n) {
         if (n == 1) {
           beginChange();
         }
       },
       true},
      {"between the renames, after the files were opened",
       [this](int n) {
         if (n == 2) {
           beginChange();
         }
       },
       true},
  };
  for (const auto& c : cases) {
    // Puts the old contents back, since the case before left both files new; the counters must
    // restart too, or the hooks would miss their listing.
    SetUp();
    listings = pauses = 0;
    atListing = c.atListing;
    atPause = c.finishAtPause ? std::function<void()>([this] { finishChange(); }) : nullptr;
    const Outcome<FolderSnapshot> snapshot = FolderSnapshot::Take(dir.path(), steps());
    ASSERT_TRUE(snapshot) << c.moment << ": " << snapshot.message();
    EXPECT_EQ(Both(*snapshot), "new child, new archive") << c.moment;
    EXPECT_FALSE(snapshot->changeUnderWay()) << c.moment;
    EXPECT_EQ(pauses, 1) << c.moment;
  }
}

TEST_F(FolderSnapshotTest, AChangeThatStaysInterruptedIsReportedWithTheFilesAsTheyStand) {
  beginChange();
  const Outcome<FolderSnapshot> snapshot = FolderSnapshot::Take(dir.path(), steps());
  ASSERT_TRUE(snapshot) << snapshot.message();
  ASSERT_TRUE(snapshot->changeUnderWay());
  EXPECT_NE(snapshot->changeUnderWay()->find(kJournalFileName), std::string::npos);
  // There is a pause between attempts but none after the last, when the snapshot is given out with
  // the change reported.
  EXPECT_EQ(pauses, kSnapshotAttempts - 1);
}

TEST_F(FolderSnapshotTest, FilesThatKeepChangingAreAFailure) {
  atListing = [this](int n) {
    // Even listings are those after the files were opened. Renaming another file into place there
    // makes every attempt find CHILD.400 replaced, so no attempt can succeed.
    if (n % 2 == 0) {
      dir.writeFile(".CHILD.400.new", "saved again");
      std::filesystem::rename(dir.path() / ".CHILD.400.new", dir.path() / "CHILD.400");
    }
  };
  const Outcome<FolderSnapshot> snapshot = FolderSnapshot::Take(dir.path(), steps());
  ASSERT_FALSE(snapshot);
  EXPECT_NE(snapshot.message().find("kept changing while they were read"), std::string::npos);
}

// A listing that fails with EIO must end in a failure that carries the system's text for the
// error, not in an empty snapshot.
TEST_F(FolderSnapshotTest, AFolderThatCannotBeReadIsAFailure) {
  const Outcome<FolderSnapshot> snapshot = FolderSnapshot::Take(
      dir.path(), {[](const std::filesystem::path&, std::vector<std::string>&) { return EIO; }});
  ASSERT_FALSE(snapshot);
  EXPECT_NE(snapshot.message().find("could not be read (Input/output error)"), std::string::npos);
}

}  // namespace
}  // namespace platform
