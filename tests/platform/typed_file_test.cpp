#include "platform/typed_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

class TypedFileTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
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
  EXPECT_EQ(errors.code(), 103);
  EXPECT_EQ(errors.place(), "closing CURRPRNT.400");
  EXPECT_EQ(f.write(driver), err::NotOpen);
}

TEST_F(TypedFileTest, PathThroughAPlainFileIsError3) {
  dir.writeFile("plain", "x");
  TypedFile f(dir.path() / "plain", "MyInfo.400", 158, errors);
  EXPECT_EQ(f.reset(), err::PathNotFound);
}

TEST_F(TypedFileTest, DirectoryUnderTheNameIsError5) {
  std::filesystem::create_directory(dir.path() / "MYINFO.400");
  TypedFile f(dir.path(), "MyInfo.400", 158, errors);
  EXPECT_EQ(f.reset(), err::AccessDenied);
}

TEST_F(TypedFileTest, ShortReadIsError100) {
  dir.writeFile("MYINFO.400", std::string(100, 'x'));
  TypedFile f(dir.path(), "MyInfo.400", 158, errors);
  ASSERT_EQ(f.reset(), 0);
  EXPECT_FALSE(f.atEnd());
  EXPECT_EQ(f.read(record), err::ShortRead);
  EXPECT_EQ(errors.place(), "reading MYINFO.400");
}

TEST_F(TypedFileTest, CreatesTheShortNameOwnerOnlyAndReadsBack) {
  TypedFile f(dir.path(), "Breloinfo.400", 158, errors);
  ASSERT_EQ(f.rewrite(), 0);
  ASSERT_EQ(f.write(record), 0);
  record[0] = 's';
  ASSERT_EQ(f.write(record), 0);
  EXPECT_EQ(f.byteSize(), 2u * 158);
  EXPECT_TRUE(f.atEnd());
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
  ASSERT_EQ(f.rewrite(), 0);
  EXPECT_EQ(f.path(), dir.path() / "Breloinf.400");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Run in a child process: the file-size limit must not outlive the test.
void LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(TypedFileTest, WriteStoppedByTheFileSizeLimitIsError101) {
  TypedFile f(dir.path(), "MyInfo.400", 158, errors);
  ASSERT_EQ(f.rewrite(), 0);
  const auto writeTwice = [&] {
    LimitFileSize(200);
    const int first = f.write(record);
    const int second = f.write(record);  // only 42 of its bytes fit
    return first == 0 && second == 101 && errors.code() == 101 ? 0 : 1;
  };
  EXPECT_EXIT(_exit(writeTwice()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
