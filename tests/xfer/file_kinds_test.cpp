#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fifo_watchdog.h"
#include "tests/support/temp_dir.h"
#include "tests/xfer/writing_fixture.h"

namespace xfer_test {
namespace {

using testing_support::FifoWatchdog;
using testing_support::MakeFifo;

namespace fs = std::filesystem;

// A sparse file larger than the machine's memory: it takes no room on the disk.
void MakeHugeFile(const fs::path& path) {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  ASSERT_GT(pages, 0);
  std::ofstream{path};
  std::filesystem::resize_file(
      path, 2 * static_cast<std::uintmax_t>(pages) * static_cast<std::uintmax_t>(pageSize));
}

class FileKindsTest : public XferTest {
 protected:
  void SetUp() override { writeFolder({FormChild("AMY")}); }
};

// A FIFO where a data file should be is refused at once, also under the folder's lock.
TEST_F(FileKindsTest, AFifoForADataFileIsRefusedWithoutWaiting) {
  struct Case {
    const char* file;
    std::vector<std::string_view> args;
    int code;
    std::string says = ": error 5: is a FIFO, not a plain file";
  };
  for (const Case& c : std::vector<Case>{
           {"BRELOINF.400", {"export", "children"}, 1},
           {"BRELOINF.400", {"check"}, 2},
           {"MYINFO.400", {"statement", "1996"}, 1},
           {"BRELOARC.400", {"archive", "--child", "amy"}, 1},
           {"Printer.400", {"emergency", "--print"}, 1, " could not be read: it is a FIFO"}}) {
    writeFolder({FormChild("AMY")});
    MakeFifo(dir() / c.file);
    const auto before = DataFiles(snapshot());
    FifoWatchdog watchdog(dir() / c.file);
    const Outcome r = run(c.args);
    EXPECT_FALSE(watchdog.stop()) << c.args[0] << " waited on the FIFO " << c.file;
    EXPECT_EQ(r.code, c.code) << c.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.file + c.says), std::string::npos) << r.err;
    EXPECT_EQ(DataFiles(snapshot()), before) << c.args[0];
    fs::remove(dir() / c.file);
  }
}

TEST_F(FileKindsTest, AnImportTableMustBeAPlainFile) {
  MakeFifo(dir() / "roster.csv");
  fs::create_directory(dir() / "folder.csv");
  const auto before = DataFiles(snapshot());
  for (const char* table : {"roster.csv", "folder.csv"}) {
    FifoWatchdog watchdog(dir() / "roster.csv");
    const Outcome r = run({"import", "children", table, "--no-backup"});
    EXPECT_FALSE(watchdog.stop()) << "import waited on the FIFO";
    EXPECT_EQ(r.code, 1) << table;
    EXPECT_NE(r.err.find(", not a plain file."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Nothing was changed."), std::string::npos) << r.err;
  }
  EXPECT_EQ(DataFiles(snapshot()), before);
}

// Two spellings of one file: which one brelo4 would use is a guess, so nothing is read.
TEST_F(FileKindsTest, TwoSpellingsOfADataFileAreRefusedByEveryReader) {
  writeFile("BreloInf.400", Bytes(FormChild("BOB")));
  writeFile("BRELOINF.400", "");
  const std::string names = "\"BRELOINF.400\" and \"BreloInf.400\" are all the file BRELOINF.400";
  for (const auto& args : {std::vector<std::string_view>{"export", "children"},
                           {"export", "payments", "--json"},
                           {"emergency"},
                           {"statement", "1996"},
                           {"backup", "saved"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_NE(r.err.find(names), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(dir() / "saved")) << "a backup of both spellings was made";
  const Outcome check = run({"check"});
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("BRELOINF.400: " + names), std::string::npos) << check.out;
}

// A file larger than the machine's memory cannot be a data file: error 8 at once, as
// brelo4 ends on such a child file, instead of running out of memory reading it.
TEST_F(FileKindsTest, ADataFileLargerThanMemoryIsErrorEight) {
  MakeHugeFile(dir() / "BRELOPAY.400");
  for (const auto& args : {std::vector<std::string_view>{"export", "payments"},
                           {"statement", "1996"},
                           {"close-year", "1996", "--no-backup"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_NE(r.err.find("BRELOPAY.400: error 8: is "), std::string::npos) << r.err;
  }
  fs::remove(dir() / "BRELOPAY.400");
  EXPECT_EQ(readFile("BRELOINF.400"), Bytes(FormChild("AMY")));
}

// Only plain files of the data files' names are put back from a backup, each of a size a
// data file can have: never what a link points to, never a FIFO that would not end.
// xfer4 numbers a file problem as brelo4 does: a link that loops is a path not found.
TEST_F(FileKindsTest, ALinkLoopIsErrorThree) {
  fs::remove(dir() / "BRELOINF.400");
  fs::create_symlink("BRELOINF.400", dir() / "BRELOINF.400");
  const Outcome r = run({"export", "children"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("BRELOINF.400: error 3: "), std::string::npos) << r.err;
}

TEST_F(FileKindsTest, RestoreTakesOnlyPlainFilesOfTheDataFileNames) {
  testing_support::TempDir backup;  // apart from the folder, whose snapshot reads every file
  const std::string bob = Bytes(FormChild("BOB"));
  backup.writeFile("BRELOINF.400", bob);
  backup.writeFile("CURRPRNT.400", std::string(3104, '\0'));
  backup.writeFile("BRELOMNU.400", "menu\r\n");
  backup.writeFile("provider.dat", std::string(provider.bytes().begin(), provider.bytes().end()));
  const std::string from = backup.path().string();
  const auto before = DataFiles(snapshot());
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    const char* says;
  };
  for (const Case& c : {
           Case{"MYINFO.400", [](const fs::path& p) { fs::create_symlink("provider.dat", p); },
                "MYINFO.400 is a symbolic link, not a plain file"},
           Case{"BRELONOT.400", MakeFifo, "BRELONOT.400 is a FIFO, not a plain file"},
           Case{"BRELOPAY.400", MakeHugeFile, "BRELOPAY.400: error 8: is "},
       }) {
    c.make(backup.path() / c.name);
    FifoWatchdog watchdog(backup.path() / c.name);
    const Outcome r = run({"restore", from, "--no-backup"});
    EXPECT_FALSE(watchdog.stop()) << "restore waited on " << c.name;
    EXPECT_EQ(r.code, 1) << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Nothing was changed."), std::string::npos) << r.err;
    EXPECT_EQ(DataFiles(snapshot()), before) << c.name;
    fs::remove(backup.path() / c.name);
  }
  backup.writeFile("OLD.400", "a file of the user's");
  // A setting naming a database would switch the folder's store: it stays behind too.
  backup.writeFile("Database.400", "dbname=elsewhere\n");
  const Outcome r = run({"restore", from, "--no-backup"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("OLD.400 stays in the backup: it is none of BRELO's files"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Database.400 stays in the backup: it says which database a folder "
                       "uses, and a restore never changes that"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(readFile("BRELOINF.400"), bob);
  EXPECT_FALSE(fs::exists(dir() / "OLD.400"));
  EXPECT_FALSE(fs::exists(dir() / "Database.400"));
}

}  // namespace
}  // namespace xfer_test
