// Every failure of a command is told once, in the words of that command, with its exit
// code: the same failure found by the same code reads differently in a reading, checking,
// backing-up or changing command.
#include <string>
#include <vector>

#include "tests/xfer/xfer_fixture.h"

namespace xfer_test {
namespace {

class FailureWordsTest : public XferTest {
 protected:
  void SetUp() override {
    writeFolder({Child("AMY")});
    writeFile("afile", "not a folder");
  }
};

TEST_F(FailureWordsTest, EachCommandTellsItsFailuresInItsOwnWords) {
  const std::string missing = (dir() / "nowhere").string();
  const std::string noFolder =
      missing + ": error 3: no such folder; name the BRELO data folder with -C DIR";
  const std::string noBackupFolder = "cannot make the backup folder " + (dir() / "afile").string();
  struct Case {
    std::vector<std::string_view> args;
    int code;
    std::string head, tail;  // the message around the system's reason, if it has one
  };
  const Case cases[] = {
      {{"-C", "nowhere", "export", "children"}, 1, "xfer4: " + noFolder + "\n", ""},
      {{"statement", "1996", "--child", "zed"},
       1,
       "xfer4: no child is named \"zed\"; \"xfer4 export children\" lists every name\n",
       ""},
      {{"-C", "nowhere", "check"}, 2, "xfer4: " + noFolder + "\n", ""},
      {{"-C", "nowhere", "backup", "out"},
       1,
       "xfer4: backup failed: " + missing +
           ": no such folder; name the BRELO data folder with -C DIR\n",
       ""},
      {{"backup", "afile"}, 1, "xfer4: backup failed: " + noBackupFolder + ": ", "\n"},
      {{"archive", "--child", "zed"},
       1,
       "xfer4: archive: no child is named \"zed\" in the child file. Nothing was changed.\n",
       ""},
      {{"archive", "--child", "amy", "--backup-dir", "afile"},
       1,
       "xfer4: archive: the backup failed: " + noBackupFolder + ": ",
       ". Nothing was changed.\n"},
  };
  for (const Case& c : cases) {
    const auto before = readFile("BRELOINF.400");
    const Outcome result = run(c.args);
    EXPECT_EQ(result.code, c.code) << c.head;
    EXPECT_TRUE(result.err.starts_with(c.head) && result.err.ends_with(c.tail)) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;  // one line
    EXPECT_EQ(readFile("BRELOINF.400"), before) << c.head;
  }
}

}  // namespace
}  // namespace xfer_test
