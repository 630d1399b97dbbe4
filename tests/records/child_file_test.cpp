/*
 * Runs ChildFile against a temporary folder: creating, opening, loading into a Roster, saving and
 * closing. A test writes raw record images to disk or fills the roster, calls the file, then
 * compares the bytes on disk, the roster's position, the current child and the pending error.
 * Loading leaves its errors pending in the shared PendingError, while a save returns its own
 * outcome, which Said turns into text. The file must be opened or created before a load or save.
 */
#include "records/child_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace records {
namespace {

ChildRecord Child(const std::string& name) {
  ChildRecord r = ChildRecord::NewChild();
  r.setPadded(child::childName, name);
  return r;
}

std::string Image(const std::vector<ChildRecord>& records) {
  std::string out;
  for (const auto& r : records) out.append(r.bytes().begin(), r.bytes().end());
  return out;
}

// For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
// empty string.
std::string Name(const ChildRecord& r) {
  const std::string s = r.get(child::childName);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// What a save said, in words: empty when the file holds the roster and the disk confirmed it.
std::string Said(const platform::Outcome<platform::TypedFile::Replaced>& save) {
  if (!save) return save.message();
  return save->unconfirmed ? save->unconfirmed->message : std::string();
}

class ChildFileTest : public ::testing::Test {
 protected:
  std::size_t entries() const {
    return std::distance(std::filesystem::directory_iterator(dir.path()),
                         std::filesystem::directory_iterator());
  }
  // Gives only the permission bits, and 0 when the file can't be read by stat, so a missing file
  // never matches 0600.
  unsigned mode(const char* name) const {
    struct stat st {};
    return ::stat((dir.path() / name).c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
  }

  testing_support::TempDir dir;
  platform::PendingError errors;
  // Built from dir and errors, so it has to be declared after both: members are initialised in the
  // order of declaration.
  ChildFile file{dir.path(), errors};
  Roster roster;
  ChildRecord current;
};

TEST_F(ChildFileTest, CreatesAnEmptyOwnerOnlyFileUnderTheShortName) {
  EXPECT_FALSE(file.exists(*platform::DosFolderListing::Read(dir.path())));
  file.createChecked();
  // The folder is listed again because a listing read before the file was created would not show
  // it.
  EXPECT_TRUE(file.exists(*platform::DosFolderListing::Read(dir.path())));
  EXPECT_EQ(dir.readFile("BRELOINF.400"), "");
  EXPECT_EQ(mode("BRELOINF.400"), 0600u);
  file.closeChecked();
}

TEST_F(ChildFileTest, OpenFailureOrAPendingErrorEndsTheRun) {
  // No file has been written yet, so the open fails; the error is both thrown and kept in errors,
  // here with code 2.
  EXPECT_THROW(file.openChecked(), platform::RunError);
  EXPECT_EQ(errors.code(), 2);

  platform::PendingError earlier;
  // This file exists, yet an error still pending from earlier work ends the run at the open, and
  // the earlier code 103 is the one reported.
  earlier.fail(103, "closing CURRPRNT.400");
  dir.writeFile("Breloinf.400", "");
  ChildFile other(dir.path(), earlier);
  try {
    other.openChecked();
    FAIL() << "no RunError";
  } catch (const platform::RunError& e) {
    EXPECT_EQ(e.code(), 103);
  }
}

TEST_F(ChildFileTest, LoadsInFileOrderThenSortsWithTheLastReadCurrent) {
  dir.writeFile("Breloinf.400", Image({Child("Zoe"), Child("adam"), Child("Bob")}));
  ASSERT_TRUE(file.exists(*platform::DosFolderListing::Read(dir.path())));
  file.openChecked();
  file.loadRoster(roster, current);
  ASSERT_EQ(roster.count(), 3u);
  EXPECT_EQ(Name(roster.at(1)), "Bob");
  EXPECT_EQ(Name(roster.at(2)), "Zoe");
  EXPECT_EQ(Name(roster.at(3)), "adam");
  // The sort moves records but not the position: three were added, so it stays at 3, where adam
  // now stands. The current record is still Bob, the last one read, so position and record differ
  // until one is fetched.
  EXPECT_EQ(roster.currentIndex(), 3u);
  EXPECT_EQ(current, Child("Bob"));
  EXPECT_FALSE(errors.pending());
}

TEST_F(ChildFileTest, PartialLastRecordIsLeftPendingAndNotAdded) {
  // The 100 extra bytes are less than a record. Both whole records are kept, the remainder only
  // raises error 100, which stays pending until check throws it, and the file on disk is not
  // altered.
  const std::string image = Image({Child("Ann"), Child("Bob")}) + std::string(100, 'x');
  dir.writeFile("Breloinf.400", image);
  file.openChecked();
  file.loadRoster(roster, current);
  EXPECT_EQ(roster.count(), 2u);
  EXPECT_EQ(current, Child("Bob"));
  EXPECT_EQ(errors.code(), 100);
  EXPECT_THROW(errors.check(), platform::RunError);
  EXPECT_EQ(dir.readFile("Breloinf.400"), image);
}

TEST_F(ChildFileTest, LoadsEveryRecordOfALargeFile) {
  std::vector<ChildRecord> records;
  // Names run down from child 1000 to child 701. In byte order child 1000 comes first, since '1'
  // is below '7', and child 999 comes last.
  for (int i = 0; i < 300; ++i) records.push_back(Child("child " + std::to_string(1000 - i)));
  dir.writeFile("Breloinf.400", Image(records) + "x");
  file.openChecked();
  file.loadRoster(roster, current);
  ASSERT_EQ(roster.count(), 300u);
  EXPECT_EQ(Name(roster.at(1)), "child 1000");
  EXPECT_EQ(Name(roster.at(300)), "child 999");
  // The last record read is child 701, although the sort put it elsewhere in the roster.
  EXPECT_EQ(current, records.back());
  EXPECT_EQ(errors.code(), 100);
}

TEST_F(ChildFileTest, FileLargerThanMemoryIsLeftPendingAsError8AndNothingIsLoaded) {
  const std::uint64_t memory = static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) *
                               static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  // Twice the physical memory, rounded down to whole records, so that the load fails for its size
  // and not for a partial last record.
  const std::uint64_t size = 2 * memory / kChildRecordSize * kChildRecordSize;
  dir.writeFile("BRELOINF.400", "");
  // Truncate sets the length without writing the data, so the test needn't fill the disk with that
  // much.
  ASSERT_EQ(::truncate((dir.path() / "BRELOINF.400").c_str(), static_cast<off_t>(size)), 0);
  file.openChecked();
  file.loadRoster(roster, current);
  EXPECT_EQ(roster.count(), 0u);
  EXPECT_EQ(errors.code(), 8);
  EXPECT_EQ(errors.place(), "loading BRELOINF.400");
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "BRELOINF.400"), size);
}

TEST_F(ChildFileTest, SaveWritesRosterOrderAndRestoresTheCurrentChild) {
  file.createChecked();
  for (const char* name : {"Eve", "Dan", "Cid", "Bea", "Amy"}) roster.addRecord(Child(name));
  roster.sort(Roster::kNameKey, true);
  roster.goTo(3);
  // A record that is not in the roster: the save has to replace it with the child at position 3,
  // Cid, and not write it anywhere.
  current = Child("someone else");
  // An unrelated error is pending before the save, which must neither fail because of it nor clear
  // or replace it.
  errors.fail(2, "opening CURRPRNT.400");

  EXPECT_EQ(Said(file.saveRoster(roster, current)), "");
  EXPECT_EQ(dir.readFile("BRELOINF.400"),
            Image({Child("Amy"), Child("Bea"), Child("Cid"), Child("Dan"), Child("Eve")}));
  EXPECT_EQ(roster.currentIndex(), 3u);
  EXPECT_EQ(current, Child("Cid"));
  EXPECT_EQ(mode("BRELOINF.400"), 0600u);
  // One entry means the save left no temporary file next to the child file.
  EXPECT_EQ(entries(), 1u);
  EXPECT_EQ(errors.code(), 2);
  EXPECT_EQ(errors.place(), "opening CURRPRNT.400");

  roster.replaceRecord(3, Child("Cyd"));
  EXPECT_EQ(Said(file.saveRoster(roster, current)), "");
  // Position 3 starts after two whole records in the file.
  EXPECT_EQ(dir.readFile("BRELOINF.400").substr(2 * kChildRecordSize, kChildRecordSize),
            Image({Child("Cyd")}));
  EXPECT_EQ(current, Child("Cyd"));
}

// With no change of several files waiting, a save looks for nothing to finish: what is left
// staged of a change never decided stays for the next start to clear.
TEST_F(ChildFileTest, ASaveWithNoChangeWaitingTouchesOnlyTheChildFile) {
  file.createChecked();
  dir.writeFile(".BRELOPAY.400.xfer", "staged");
  roster.addRecord(Child("Amy"));
  ASSERT_EQ(Said(file.saveRoster(roster, current)), "");
  EXPECT_EQ(dir.readFile(".BRELOPAY.400.xfer"), "staged");
  EXPECT_EQ(entries(), 2u);
}

TEST_F(ChildFileTest, SaveReplacesTheExistingSpellingAndReopensOnTheNewFile) {
  dir.writeFile("Breloinf.400", Image({Child("Old")}));
  file.openChecked();
  file.loadRoster(roster, current);
  roster.addRecord(Child("New"));
  ASSERT_EQ(Said(file.saveRoster(roster, current)), "");
  // The save keeps the spelling found on disk, Breloinf.400; writing BRELOINF.400 instead would
  // leave two entries on a file system that tells case apart.
  EXPECT_EQ(dir.readFile("Breloinf.400"), Image({Child("Old"), Child("New")}));
  EXPECT_EQ(entries(), 1u);

  ChildFile again(dir.path(), errors);
  again.openChecked();
  Roster reloaded;
  again.loadRoster(reloaded, current);
  EXPECT_EQ(reloaded.count(), 2u);
  // Closing after the save shows that the file object still holds an open file once the old one
  // has been replaced.
  file.closeChecked();
  EXPECT_FALSE(errors.pending());
}

TEST_F(ChildFileTest, EmptyRosterGivesAnEmptyFile) {
  dir.writeFile("Breloinf.400", Image({Child("Old")}));
  file.openChecked();
  // Nothing was loaded, so the roster is empty and the save drops the old record. With no child to
  // fetch, current becomes a blank record.
  EXPECT_EQ(Said(file.saveRoster(roster, current)), "");
  EXPECT_EQ(dir.readFile("Breloinf.400"), "");
  EXPECT_EQ(current, ChildRecord());
  file.closeChecked();
}

TEST_F(ChildFileTest, FailedSaveLeavesTheOldFileAndSaysWhy) {
  const std::string old = Image({Child("Ann"), Child("Bob")});
  dir.writeFile("Breloinf.400", old);
  file.openChecked();
  file.loadRoster(roster, current);
  for (const char* name : {"Cid", "Dan", "Eve"}) roster.addRecord(Child(name));
  // Back to Bob at position 2, so that the checks below can tell whether a failed save moved the
  // position.
  roster.goTo(2);

  // In a child process, so that the file-size limit does not outlive the test.
  const auto saveOverTheLimit = [&] {
    // Going over the limit raises SIGXFSZ, which would end the process; ignored, the write fails
    // with "File too large" and the save can report it.
    signal(SIGXFSZ, SIG_IGN);
    // Room for three records while the roster holds five, so writing fails partway.
    const rlimit limit{3 * kChildRecordSize, 3 * kChildRecordSize};
    setrlimit(RLIMIT_FSIZE, &limit);
    const auto save = file.saveRoster(roster, current);
    std::vector<std::string> wrong;
    if (save) wrong.push_back("reported as replaced");
    if (Said(save) !=
        "The child file could not be saved: File too large. Your previous file is "
        "unchanged.")
      wrong.push_back("reason: " + Said(save));
    if (dir.readFile("Breloinf.400") != old) wrong.push_back("old file changed");
    if (entries() != 1) wrong.push_back("temporary file left behind");
    if (errors.pending()) wrong.push_back("error left pending");
    if (roster.currentIndex() != 2 || current != Child("Bob")) wrong.push_back("current child");
    file.closeChecked();
    // The pattern given to EXPECT_EXIT is empty and matches anything, so this text only explains a
    // failure; the exit code decides.
    for (const auto& w : wrong) std::cerr << w << "\n";
    return wrong.empty() ? 0 : 1;
  };
  // _exit leaves without the normal exit handlers, so the forked process does no clean-up that
  // belongs to the parent, which still reads the folder below.
  EXPECT_EXIT(_exit(saveOverTheLimit()), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.readFile("Breloinf.400"), old);
}

}  // namespace
}  // namespace records
