#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "platform/instance_lock.h"
#include "platform/unique_fd.h"
#include "records/data_files.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/xfer/writing_fixture.h"

namespace xfer_test {
namespace {

using testing_support::MakeFifo;

namespace fs = std::filesystem;

class OutputTest : public XferTest {
 protected:
  void SetUp() override {
    writeFolder({FormChild("AMY")});
    fs::create_directory(dir() / "sub");
  }
  std::string expectedCsv() const { return run({"export", "children"}).out; }
};

// Every name the folder's programs keep something under, in any case and in any folder.
TEST_F(OutputTest, NamesTheFoldersProgramsOwnAreRefused) {
  const auto before = snapshot();
  for (const char* name : {"MyInfo.400", "BRELO4.LCK", "brelo4.lck", "BRELO4.JNL", "sub/Brelo4.Jnl",
                           ".BRELOINF.400.new", ".Breloarc.400.xferlink", ".BRELO4.JNL.xfer",
                           ".anything.xfer", "sub/.MYINFO.400.NEW", "brelo4.jnm", "breloatt.lck"}) {
    for (const Outcome& r :
         {run({"export", "children", "-o", name}), run({"emergency", "--pdf", name})}) {
      EXPECT_EQ(r.code, 1) << name;
      EXPECT_NE(r.err.find("refusing to write"), std::string::npos) << name << ": " << r.err;
    }
  }
  EXPECT_EQ(snapshot(), before);
  for (const char* name : {"BRELO4.TXT", "BRELO4.LCK.csv", ".kids.csv.new", "sub/kids.xfer"}) {
    EXPECT_EQ(run({"export", "children", "-o", name}).code, 0) << name;
  }
}

TEST_F(OutputTest, TheLockOfARunningBrelo4StaysInPlace) {
  const auto lock =
      platform::InstanceLock::Acquire(dir(), "BRELO 4", records::kFolderPrograms.anyHolder);
  ASSERT_TRUE(lock.ok());
  const std::string held = readFile("BRELO4.LCK");
  EXPECT_EQ(run({"check", "-o", "BRELO4.LCK"}).code, 2);
  EXPECT_EQ(readFile("BRELO4.LCK"), held);
  EXPECT_FALSE(
      platform::InstanceLock::Acquire(dir(), "BRELO 4", records::kFolderPrograms.anyHolder).ok())
      << "a second copy could start";
}

TEST_F(OutputTest, AFifoIsWrittenToAndStaysAFifo) {
  MakeFifo(dir() / "pipe");
  // The reader is there before the command opens the FIFO, so the write never waits.
  platform::UniqueFd reader(::open((dir() / "pipe").c_str(), O_RDONLY | O_NONBLOCK));
  ASSERT_TRUE(reader.ok());
  fs::create_symlink("pipe", dir() / "to-pipe");
  for (const char* name : {"pipe", "to-pipe"}) {
    const Outcome r = run({"export", "children", "-o", name});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string got;
    ASSERT_EQ(platform::ReadToEnd(reader, got), 0);  // all, up to the writer's close
    EXPECT_EQ(got, expectedCsv()) << name;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir() / "pipe")));
  }
  EXPECT_TRUE(fs::is_symlink(dir() / "to-pipe"));
  EXPECT_FALSE(fs::exists(dir() / "pipe.xfer4-new"));
}

// A reader that goes away, unread, as soon as the first bytes reach it: the command says
// so, naming the FIFO, and ends with 1 instead of being killed by the broken pipe.
TEST_F(OutputTest, AFifoWhoseReaderGoesAwayEndsTheCommandWithAMessage) {
  // More than the pipe holds, so that the writer meets the closed end.
  constexpr int kPipeBytes = 4096;
  writeFolder(std::vector<records::ChildRecord>(200, FormChild("AMY")));
  ASSERT_GT(expectedCsv().size(), 2u * kPipeBytes);
  MakeFifo(dir() / "pipe");
  platform::UniqueFd reader(::open((dir() / "pipe").c_str(), O_RDONLY | O_NONBLOCK));
  ASSERT_TRUE(reader.ok());
  ASSERT_EQ(::fcntl(reader.get(), F_SETPIPE_SZ, kPipeBytes), kPipeBytes);
  std::thread goesAway([&reader] {
    pollfd first{reader.get(), POLLIN, 0};
    ::poll(&first, 1, 10000);
    reader.reset();
  });
  const Outcome r = run({"export", "children", "-o", "pipe"});
  goesAway.join();
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot write " + (dir() / "pipe").string() + ": nothing reads from it"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir() / "pipe")));
}

TEST_F(OutputTest, ALinkToAPlainFileReplacesThatFileAndStays) {
  writeFile("sub/kids.csv", "old");
  fs::create_symlink("sub/kids.csv", dir() / "kids");
  ASSERT_EQ(run({"export", "children", "-o", "kids"}).code, 0);
  EXPECT_TRUE(fs::is_symlink(dir() / "kids"));
  EXPECT_EQ(readFile("sub/kids.csv"), expectedCsv());

  // Never when the file is one of the folder's own, nor when there is none.
  fs::create_symlink("BRELOINF.400", dir() / "children.csv");
  fs::create_symlink("sub/nothing.csv", dir() / "broken.csv");
  const auto before = snapshot();
  const Outcome owned = run({"export", "children", "-o", "children.csv"});
  EXPECT_EQ(owned.code, 1);
  EXPECT_NE(owned.err.find("is a link to"), std::string::npos) << owned.err;
  const Outcome broken = run({"export", "children", "-o", "broken.csv"});
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.err.find("which does not exist"), std::string::npos) << broken.err;
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(fs::is_symlink(dir() / "children.csv"));
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Outputs hold medical data: a file -o or --pdf makes or replaces is its owner's alone,
// whatever the umask, and so is the file a link given as the output points to.
TEST_F(OutputTest, AnOutputFileIsReadableByItsOwnerOnly) {
  const mode_t umask = ::umask(0);
  writeFile("old.csv", "old");
  fs::permissions(dir() / "old.csv", fs::perms(0644));
  writeFile("sub/linked.csv", "old");
  fs::create_symlink("sub/linked.csv", dir() / "linked.csv");
  for (const std::vector<std::string_view>& args :
       std::vector<std::vector<std::string_view>>{{"export", "children", "-o", "new.csv"},
                                                  {"export", "children", "-o", "old.csv"},
                                                  {"export", "children", "-o", "linked.csv"},
                                                  {"emergency", "--pdf", "trip.pdf"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 0) << args.back() << ": " << r.err;
    EXPECT_EQ(ModeOf(dir() / args.back()), 0600u) << args.back();
  }
  ::umask(umask);
  EXPECT_TRUE(fs::is_symlink(dir() / "linked.csv"));
}

// The new file beside the output is made anew: a link a killed run (or someone else) left
// under its name is not written through.
TEST_F(OutputTest, ALinkAtTheTemporaryNameIsNotFollowed) {
  writeFile("sub/victim", "keep");
  fs::create_symlink("sub/victim", dir() / "out.csv.xfer4-new");
  ASSERT_EQ(run({"export", "children", "-o", "out.csv"}).code, 0);
  EXPECT_EQ(readFile("sub/victim"), "keep");
  EXPECT_EQ(readFile("out.csv"), expectedCsv());
  EXPECT_FALSE(fs::exists(dir() / "out.csv.xfer4-new"));
}

}  // namespace
}  // namespace xfer_test
