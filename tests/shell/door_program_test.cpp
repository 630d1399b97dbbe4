#include "shell/door_program.h"

#include <gtest/gtest.h>

#include "kit/keys.h"
#include "platform/replace_together.h"
#include "tests/support/shell_fixture.h"

namespace {

using shell_testing::Bytes;
using shell_testing::Child;
using shell_testing::ShellFixture;

namespace key = kit::key;

// While a change of the data files waits to be finished (a rename stopped part way may have
// renamed the child but not its visits), the door opens no command: it says so instead.
TEST(DoorProgram, OpensNoCommandWhileAChangeOfTheDataFilesWaits) {
  ShellFixture f;
  f.installDistribution();
  f.dir.writeFile("BRELOINF.400", Bytes(Child("AMY SMITH")));
  f.dir.writeFile(platform::kJournalFileName, "BRELO4 change\nend\n");
  f.press(key::Alt('A'));
  f.type("S");
  EXPECT_TRUE(f.runOut([&] { shell::RunDoorProgram(f.state); }));
  EXPECT_NE(f.backend.shown().textDump().find("A change of the data files is not finished"),
            std::string::npos)
      << f.backend.shown().textDump();
}

}  // namespace
