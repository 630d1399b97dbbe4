/*
 * Runs record files with DOS-style names against real files in a temporary folder, one fresh
 * folder for each test. A test lays out files, links or special entries by hand, works on them
 * through a file object, and then checks the returned number, the error left pending with its
 * place, and the folder's entries. Opening, reading, writing and closing record their failures in
 * the fixture's shared error state, while replacing contents reports through its own outcome and
 * leaves that state alone. Failures that files cannot easily produce come from injected system
 * faults or from a size limit set in a child process.
 */
#include "platform/typed_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/dos_name.h"
#include "platform/system_calls.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

class TypedFileTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  // Shared by every file a test opens, and a later failure replaces an earlier one, so the order
  // of calls decides which code and place the checks find.
  PendingError errors;
  std::vector<std::uint8_t> record = std::vector<std::uint8_t>(158, 'r');
};

TEST_F(TypedFileTest, MissingFileIsError2WithItsPlace) {
  TypedFile f(dir.path(), "MyInfo.400", 158, errors);
  EXPECT_EQ(f.reset(), err::FileNotFound);
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(errors.code(), 2);
  EXPECT_EQ(errors.place(), "opening MYINFO.400");
}

TEST_F(TypedFileTest, MissingDriverEndsAs103AfterReadAndCloseOfTheUnopenedFile) {
  TypedFile f(dir.path(), "CurrPrnt.400", 3104, errors);
  std::vector<std::uint8_t> driver(3104);
  EXPECT_EQ(f.reset(), 2);
  EXPECT_EQ(f.read(driver), err::NotOpen);
  EXPECT_EQ(f.close(), err::NotOpen);
  // The missing file gave 2 first, but the read and then the close each recorded 103 over it, so
  // the close is the place that remains. The write comes after these checks because its own
  // failure could change the place.
  EXPECT_EQ(errors.code(), 103);
  EXPECT_EQ(errors.place(), "closing CURRPRNT.400");
  EXPECT_EQ(f.write(driver), err::NotOpen);
}

// Opened through a reading of the folder: the entry it found in any case, or the short name
// when it found none, exactly as the file's own look-up would.
TEST_F(TypedFileTest, OpensAndCreatesWhereAReadingOfTheFolderSays) {
  dir.writeFile("myinfo.400", std::string(158, 'm'));
  // Read once, before anything is created or removed below, so it keeps describing the folder as
  // it was here.
  const DosFolderListing folder = *DosFolderListing::Read(dir.path());
  TypedFile found(dir.path(), "MyInfo.400", 158, errors);
  ASSERT_EQ(found.reset(folder), 0);
  ASSERT_EQ(found.read(record), 0);
  EXPECT_EQ(record.front(), 'm');

  TypedFile created(dir.path(), "BreloNotes.400", 158, errors);
  // The reading holds no entry for this name, so the file gets the short name: the ten letters of
  // BreloNotes are cut to eight, giving BRELONOT.400.
  ASSERT_EQ(created.rewrite(folder), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "BRELONOT.400"));

  std::filesystem::remove(dir.path() / "myinfo.400");
  EXPECT_EQ(found.reset(folder), err::FileNotFound);  // the entry it named is gone
  EXPECT_EQ(errors.place(), "opening MYINFO.400");
}

TEST_F(TypedFileTest, PathThroughAPlainFileIsError3) {
  // A plain file stands where a folder is needed, so the fault lies in the path and not in a
  // missing last name: 3, not 2.
  dir.writeFile("plain", "x");
  TypedFile f(dir.path() / "plain", "MyInfo.400", 158, errors);
  EXPECT_EQ(f.reset(), err::PathNotFound);
}

// What is not a plain file is error 5 at opening, and a FIFO is never waited on.
TEST_F(TypedFileTest, AFolderFifoOrDeviceUnderTheNameIsError5) {
  namespace fs = std::filesystem;
  const fs::path path = dir.path() / "MYINFO.400";
  // Kept as functions because all three entries use the same path: each is made, tried and removed
  // before the next.
  const std::function<void()> makers[] = {
      [&] { fs::create_directory(path); },
      [&] { testing_support::MakeFifo(path); },
      [&] { fs::create_symlink("/dev/zero", path); },
  };
  for (const auto& make : makers) {
    make();
    // Must be running before the first open: opening a FIFO for reading normally blocks until a
    // writer comes, which would hang the test instead of failing it.
    testing_support::FifoWatchdog watchdog(path);
    TypedFile f(dir.path(), "MyInfo.400", 158, errors);
    EXPECT_EQ(f.reset(), err::AccessDenied) << static_cast<int>(fs::status(path).type());
    // The folder is read anew in each round, so the listing holds the entry just made.
    EXPECT_EQ(f.reset(*DosFolderListing::Read(dir.path())), err::AccessDenied);
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(errors.place(), "opening MYINFO.400");
    EXPECT_FALSE(watchdog.stop()) << "waited on the FIFO";
    fs::remove(path);
  }
}

TEST_F(TypedFileTest, ShortReadIsError100) {
  dir.writeFile("MYINFO.400", std::string(100, 'x'));
  TypedFile f(dir.path(), "MyInfo.400", 158, errors);
  ASSERT_EQ(f.reset(), 0);
  // With 100 of 158 bytes there, the file is not at its end, yet no whole record is left to read.
  EXPECT_FALSE(f.atEnd());
  EXPECT_EQ(f.read(record), err::ShortRead);
  EXPECT_EQ(errors.place(), "reading MYINFO.400");
}

TEST_F(TypedFileTest, CreatesTheShortNameOwnerOnlyAndReadsBack) {
  TypedFile f(dir.path(), "Breloinfo.400", 158, errors);
  ASSERT_EQ(f.rewrite(), 0);
  ASSERT_EQ(f.write(record), 0);
  // Makes the second record differ from the first, so the read after the seek shows which one it
  // got.
  record[0] = 's';
  ASSERT_EQ(f.write(record), 0);
  EXPECT_EQ(f.byteSize(), 2u * 158);
  EXPECT_TRUE(f.atEnd());
  // The position counts records, not bytes: record 1 starts at byte 158 and begins with 's'.
  ASSERT_EQ(f.seek(1), 0);
  std::vector<std::uint8_t> in(158);
  ASSERT_EQ(f.read(in), 0);
  EXPECT_EQ(in, record);
  EXPECT_EQ(f.close(), 0);
  EXPECT_FALSE(errors.pending());

  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "BRELOINF.400").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 316);
}

TEST_F(TypedFileTest, OpensTheExistingSpellingInsteadOfMakingASecondFile) {
  dir.writeFile("Breloinf.400", std::string(158, 'a'));
  TypedFile f(dir.path(), "Breloinfo.400", 158, errors);
  ASSERT_EQ(f.reset(), 0);
  EXPECT_EQ(f.byteSize(), 158u);
  // Rewriting must reuse the entry found under its mixed-case spelling; the count of one entry
  // below shows that no BRELOINF.400 was made beside it.
  ASSERT_EQ(f.rewrite(), 0);
  EXPECT_EQ(f.path(), dir.path() / "Breloinf.400");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A view without a copy: the string must outlive the span, which is why callers keep it in a named
// variable.
std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Counts direct entries, hidden ones included, so a staged file left behind changes the number. A
// link or a subfolder counts as one.
std::size_t Entries(const std::filesystem::path& dir) {
  return std::distance(std::filesystem::directory_iterator(dir),
                       std::filesystem::directory_iterator());
}

TEST_F(TypedFileTest, ReplacesTheTargetOfALinkChainAndKeepsTheLinks) {
  std::filesystem::create_directory(dir.path() / "shared");
  dir.writeFile("shared/real.dat", "old");
  std::filesystem::create_symlink("shared/real.dat", dir.path() / "hop");
  std::filesystem::create_symlink("hop", dir.path() / "MyInfo.400");
  TypedFile f(dir.path(), "MyInfo.400", 3, errors);
  ASSERT_EQ(f.reset(), 0);

  const std::string fresh = "new";
  const std::span<const std::uint8_t> contents[] = {AsBytes(fresh)};
  const auto outcome = f.replaceContents(contents, ".new");
  EXPECT_TRUE(outcome) << outcome.message();
  EXPECT_EQ(dir.readFile("shared/real.dat"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "MyInfo.400"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "hop"));
  // The subfolder and the two links; a fourth entry would be a leftover of the save.
  EXPECT_EQ(Entries(dir.path()), 3u);
  EXPECT_EQ(Entries(dir.path() / "shared"), 1u);
  // The file stays open on the new contents.
  ASSERT_EQ(f.seek(0), 0);
  std::vector<std::uint8_t> in(3);
  ASSERT_EQ(f.read(in), 0);
  EXPECT_EQ(std::string(in.begin(), in.end()), "new");
}

TEST_F(TypedFileTest, NothingIsReplacedThroughALinkToNothingOrIntoAReadOnlyFile) {
  std::filesystem::create_symlink("gone/real.dat", dir.path() / "MYINFO.400");
  dir.writeFile("BRELONOT.400", "kept");
  ::chmod((dir.path() / "BRELONOT.400").c_str(), 0400);
  dir.writeFile("locked.dat", "kept");
  ::chmod((dir.path() / "locked.dat").c_str(), 0400);
  std::filesystem::create_symlink("locked.dat", dir.path() / "CURRPRNT.400");
  // The problem text of the last case names locked.dat, since the read-only file is the one behind
  // the link.
  struct Case {
    const char* name;
    const char* problem;
  } cases[] = {{"MyInfo.400", "points to no file"},
               {"Brelonot.400", "is read-only"},
               {"CurrPrnt.400", "locked.dat is read-only"}};
  const std::string fresh = "new!";
  const std::span<const std::uint8_t> contents[] = {AsBytes(fresh)};
  for (const Case& c : cases) {
    TypedFile f(dir.path(), c.name, 4, errors);
    const auto outcome = f.replaceContents(contents, ".new");
    ASSERT_FALSE(outcome) << c.name;
    EXPECT_NE(outcome.message().find(c.problem), std::string::npos)
        << c.name << ": " << outcome.message();
    EXPECT_FALSE(f.isOpen()) << c.name;
  }
  EXPECT_EQ(dir.readFile("BRELONOT.400"), "kept");
  EXPECT_EQ(dir.readFile("locked.dat"), "kept");
  EXPECT_EQ(std::filesystem::status(dir.path() / "locked.dat").permissions(),
            std::filesystem::perms::owner_read);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
  // Two links and two plain files, as laid out above: no refused save left a staged file.
  EXPECT_EQ(Entries(dir.path()), 4u);
  EXPECT_FALSE(errors.pending());
}

// Only an answer that says so makes a file read-only: a check that fails is reported as it
// failed, and the save is refused all the same.
TEST_F(TypedFileTest, AFailedWriteCheckIsReportedAsTheErrorItWas) {
  dir.writeFile("BRELONOT.400", "kept");
  const std::filesystem::path file = dir.path() / "BRELONOT.400";
  // EROFS and EACCES answer that writing is not allowed, so the state is Yes. EIO and ENOMEM
  // answer nothing about the file, so it stays Unknown.
  struct Case {
    sys::Call call;
    int error;
    ReadOnlyState state;
    const char* problem;
  } cases[] = {
      {sys::Call::Stat, EIO, ReadOnlyState::Unknown, "cannot be checked for writing (Input/output"},
      {sys::Call::Access, EIO, ReadOnlyState::Unknown,
       "cannot be checked for writing (Input/output"},
      {sys::Call::Access, ENOMEM, ReadOnlyState::Unknown, "cannot be checked for writing"},
      {sys::Call::Access, EROFS, ReadOnlyState::Yes, "is read-only"},
      {sys::Call::Access, EACCES, ReadOnlyState::Yes, "is read-only"},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(sys::CallName(c.call)) + " " + std::strerror(c.error);
    sys::Fault fault = sys::Fault::Failing(1, c.error, c.call);
    const sys::SystemFault armed(fault);
    int error = 0;
    EXPECT_EQ(ReadOnlyOf(file, error), c.state) << label;
    // The fault hits the first matching call. Counting starts again so that the refusal's own
    // check meets it too.
    fault.calls = 0;
    const auto refusal = ReadOnlyRefusal(file);
    ASSERT_TRUE(refusal) << label;
    EXPECT_NE(refusal->message.find(c.problem), std::string::npos)
        << label << ": " << refusal->message;
  }
  int error = 0;
  EXPECT_EQ(ReadOnlyOf(file, error), ReadOnlyState::No);
  // A file that does not exist is not read-only, so this check does not stand in the way of
  // creating it.
  EXPECT_EQ(ReadOnlyOf(dir.path() / "none.400", error), ReadOnlyState::No);
  EXPECT_EQ(dir.readFile("BRELONOT.400"), "kept");
}

TEST_F(TypedFileTest, RemovesOnlyTheLeftoverOfAnInterruptedSaveOfThatFile) {
  std::filesystem::create_directory(dir.path() / "shared");
  std::filesystem::create_symlink("shared/child.dat", dir.path() / "BRELOINF.400");
  dir.writeFile("shared/child.dat", "records");
  // The leftover of a save through a link lies beside the target and carries the target's name,
  // not the link's.
  dir.writeFile("shared/.child.dat.new", "half a save");
  dir.writeFile(".MYINFO.400.new", "half a save");
  // No removal is asked for this file, so its leftover must stay.
  dir.writeFile(".BRELONOT.400.new", "half a save");

  RemoveInterruptedSave(dir.path() / "BRELOINF.400", ".new");
  RemoveInterruptedSave(dir.path() / "MYINFO.400", ".new");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "shared/.child.dat.new"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / ".MYINFO.400.new"));
  EXPECT_EQ(dir.readFile(".BRELONOT.400.new"), "half a save");
  EXPECT_EQ(dir.readFile("shared/child.dat"), "records");
}

// Run in a child process: the file-size limit must not outlive the test.
void LimitFileSize(rlim_t bytes) {
  // The signal's default action would kill the process at the limit; ignored, it lets the write
  // fail with an error that can be checked.
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(TypedFileTest, WriteStoppedByTheFileSizeLimitIsError101) {
  TypedFile f(dir.path(), "MyInfo.400", 158, errors);
  ASSERT_EQ(f.rewrite(), 0);
  const auto writeTwice = [&] {
    // 200 bytes hold the first record of 158 and leave 42 for the second.
    LimitFileSize(200);
    const int first = f.write(record);
    const int second = f.write(record);  // only 42 of its bytes fit
    // The child has its own copy of the error state, so its findings reach the parent only as an
    // exit status.
    return first == 0 && second == 101 && errors.code() == 101 ? 0 : 1;
  };
  EXPECT_EXIT(_exit(writeTwice()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
