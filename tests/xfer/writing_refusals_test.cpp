#include <sys/stat.h>

#include <filesystem>
#include <new>
#include <sstream>
#include <vector>

#include "platform/instance_lock.h"
#include "records/data_files.h"
#include "tests/xfer/writing_fixture.h"
#include "xfer/base/xfer.h"

namespace xfer_test {
namespace {

namespace fs = std::filesystem;

class WritingRefusalsTest : public XferTest {
 protected:
  void SetUp() override {
    records::ChildRecord amy = FormChild("AMY");
    AddPayment(amy, {"Mar 1, 1996", "03011996", "03071996", 80, 0});
    writeFolder({amy, FormChild("BOB")});
    writeFile("BRELOARC.400", Bytes(FormChild("ZOE")));
    writeFile("roster.csv", "childName\r\nCAL\r\n");
    fs::create_directory(dir() / "old");
    writeFile("old/BRELOINF.400", Bytes(FormChild("AMY")));
    writeFile("old/CURRPRNT.400", std::string(3104, '\0'));
    writeFile("old/BRELOMNU.400", "menu\r\n");
  }
};

// A file made read-only is never replaced nor removed, as brelo4 never replaces one: the
// command is refused before its backup, also when the file is root's to write.
TEST_F(WritingRefusalsTest, AReadOnlyDataFileRefusesTheWholeCommand) {
  struct Case {
    const char* file;
    std::vector<std::string_view> args;
  };
  for (const Case& c : std::vector<Case>{
           {"BRELOINF.400", {"archive", "--child", "amy"}},
           {"BRELOINF.400", {"close-year", "1996", "--dry-run"}},
           {"BRELOINF.400", {"import", "children", "roster.csv"}},
           {"BRELOARC.400", {"unarchive", "--child", "zoe"}},
           {"BRELOARC.400", {"restore", "old"}},  // the archive would be removed
       }) {
    fs::permissions(dir() / c.file, fs::perms::owner_read);
    const auto before = snapshot();
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, 1) << c.args[0];
    EXPECT_NE(r.err.find(std::string(c.file) + " is read-only"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Nothing was changed."), std::string::npos) << r.err;
    EXPECT_EQ(DataFiles(snapshot()), DataFiles(before)) << c.args[0];
    EXPECT_FALSE(fs::exists(dir() / "BACKUPS")) << c.args[0];
    fs::permissions(dir() / c.file, fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_EQ(run({"archive", "--child", "amy", "--no-backup"}).code, 0);
}

// Memory that runs out anywhere: the clock a writing command reads for its backup is
// where it shows here.
class OutOfMemoryClock : public platform::Clock {
 public:
  platform::DateTime now() const override { throw std::bad_alloc(); }
};

TEST_F(WritingRefusalsTest, OutOfMemoryEndsWithErrorEightAndChangesNothing) {
  const auto before = snapshot();
  const OutOfMemoryClock clock;
  for (const auto& args :
       {std::vector<std::string_view>{"archive", "--child", "amy"}, {"close-year", "1996"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(xfer::RunXfer(args, xfer::Console{out, err, clock, dir()}), 8) << args[0];
    EXPECT_EQ(err.str(), "xfer4: Runtime error 8 at allocating memory.\n");
  }
  EXPECT_EQ(DataFiles(snapshot()), DataFiles(before));
  EXPECT_TRUE(
      platform::InstanceLock::Acquire(dir(), "BRELO 4", records::kFolderPrograms.anyHolder).ok())
      << "the lock was kept";
}

}  // namespace
}  // namespace xfer_test
